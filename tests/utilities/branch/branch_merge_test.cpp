#include "branch/branch_merge.h"

#include "common.h"
#include "db/database.h"
#include "db/db_error.h"
#include "declaration_rows.h"
#include "loaded_copies.h"
#include "payee_counts.h"
#include "staged_sections.h"
#include "tests/support/choice_answers.h"
#include "tests/support/copy_answer.h"
#include "tests/support/temp_archive.h"
#include "tests/telematic/telematic_records.h"

#include <functional>
#include <gtest/gtest.h>

using namespace branch;
using txtest::sxTicks;

namespace {

// Absorbing company 001, branches 002 and 003 (the latter with a quote in its code and fiscal
// code), an unrelated company 009 that must stay whole.
const CompanyKey ABS{QStringLiteral("001"), QStringLiteral("ABSRBN00A01H501X")};
const CompanyKey BR1{QStringLiteral("002"), QStringLiteral("BRANCH1         ")};
const CompanyKey BR2{QStringLiteral("0'3"), QStringLiteral("BR'NCH2         ")};
const CompanyKey OTHER{QStringLiteral("009"), QStringLiteral("OTHER           ")};

class BranchMerge : public ::testing::Test
{
protected:
    txtest::TempArchive office;
    db::Database &database = DATABASE;

    void SetUp() override { office.openYearDatabase(); }

    void exec(const QString &sql, const QVariantList &params = {})
    {
        database.execute(sql, params);
    }
    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        return database.scalar(sql, params);
    }

    void cover(const CompanyKey &k)
    {
        exec(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3, FR_43, FR_44, FR_45) "
                            "VALUES (?, ?, 'NAME', '00000007', '00000007', '1')"),
             {k.codazi, k.cfd});
    }
    void payee(const QString &codazi, const QString &cfp)
    {
        exec(QStringLiteral("INSERT INTO PERCETTORI (CODAZI, CFP, PERC_11) VALUES (?, ?, 'D')"),
             {codazi, cfp});
    }
    // One employee certification: its four rows share the SEQ of QUADROLDIP1.
    void employee(const QString &codazi, const QString &cfd, const QString &cfs, const QString &cfp)
    {
        exec(QStringLiteral("INSERT INTO QUADROLDIP1 (CODAZI, CFD, CFS, CFP) VALUES (?, ?, ?, ?)"),
             {codazi, cfd, cfs, cfp});
        const QVariant seq = scalar(QStringLiteral("SELECT MAX(SEQ) FROM QUADROLDIP1"));
        for (const char *t : {"QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
            exec(
                QStringLiteral("INSERT INTO %1 (CODAZI, CFD, CFS, CFP, SEQ) VALUES (?, ?, ?, ?, ?)")
                    .arg(QLatin1String(t)),
                {codazi, cfd, cfs, cfp, seq});
    }
    void selfEmployed(const QString &codazi, const QString &cfd, const QString &cfs,
                      const QString &cfp)
    {
        exec(QStringLiteral("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP) VALUES (?, ?, ?, ?)"),
             {codazi, cfd, cfs, cfp});
        exec(QStringLiteral("INSERT OR IGNORE INTO PERCPARCELLE (CFP) VALUES (?)"), {cfp});
    }
    void stLine(const QString &codazi, const QString &cfd, const QString &cfs)
    {
        exec(QStringLiteral("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_2) VALUES (?, ?, ?, 10)"),
             {codazi, cfd, cfs});
    }
    void agent(const QString &codazi, const QString &cfs, const QString &presentedBy)
    {
        exec(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES (?, ?, ?)"),
             {codazi, cfs, presentedBy});
    }
    void sxRow(const CompanyKey &k, const QString &seq, const QVariant &sx2,
               const QVariant &sx1 = 0)
    {
        exec(QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ, SX_1, SX_2, SX_8) "
                            "VALUES (?, ?, ?, ?, ?, '1')"),
             {k.codazi, k.cfd, seq, sx1, sx2});
    }
    void fullSx(const CompanyKey &k, double base)
    {
        for (int i = 1; i <= 31; ++i)
            sxRow(k, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), base + i, base);
    }
    int count(const QString &table, const QString &codazi)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE CODAZI = ?").arg(table),
                      {codazi})
            .toInt();
    }
    double sx(const CompanyKey &k, const QString &seq, const QString &field)
    {
        return scalar(QStringLiteral("SELECT \"%1\" FROM QUADROSX WHERE CODAZI = ? AND CFD = ? AND "
                                     "SEQ = ?")
                          .arg(field),
                      {k.codazi, k.cfd, seq})
            .toDouble();
    }
    // Everything the merge may touch, as one text, to prove that nothing changed.
    QString snapshot()
    {
        QString all;
        for (const char *t :
             {"FRONTESPIZIO", "PERCETTORI", "QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3",
              "QUADROLDIP4", "QUADROLAUT", "QUADROST", "QUADROSX", "ANAGSOSTITUTI"}) {
            db::Recordset rs = database.openQuery(
                QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(QLatin1String(t)));
            for (; !rs.eof(); rs.moveNext()) {
                for (const char *f : {"CODAZI", "CFD", "CFS", "CFP", "FR_43", "SX_2", "ASOST_10"}) {
                    try {
                        all += rs.text(QLatin1String(f)) + QLatin1Char('|');
                    } catch (const db::DbError &) {
                        // not a field of this table
                    }
                }
                all += QLatin1Char('\n');
            }
            rs.close();
        }
        return all;
    }

    // The office of the merge: two branches with payees, certifications of both kinds, section
    // ST and SX and an agent each; an unrelated company with the same kinds of rows.
    void buildOffice()
    {
        for (const CompanyKey &k : {ABS, BR1, BR2, OTHER})
            cover(k);
        payee(ABS.codazi, QStringLiteral("PAYEEA"));
        employee(ABS.codazi, ABS.cfd, ABS.cfd, QStringLiteral("PAYEEA"));
        selfEmployed(ABS.codazi, ABS.cfd, ABS.cfd, QStringLiteral("FREEA"));

        payee(BR1.codazi, QStringLiteral("PAYEEB"));
        payee(BR1.codazi, QStringLiteral("PAYEEA")); // clashes with the absorbing company's
        employee(BR1.codazi, BR1.cfd, BR1.cfd, QStringLiteral("PAYEEB"));
        employee(BR1.codazi, BR1.cfd, BR1.cfd, QStringLiteral("PAYEEB"));
        employee(BR1.codazi, BR1.cfd, BR1.cfd, QStringLiteral("PAYEEA"));
        selfEmployed(BR1.codazi, BR1.cfd, BR1.cfd, QStringLiteral("FREEA"));
        selfEmployed(BR1.codazi, BR1.cfd, BR1.cfd, QStringLiteral("FREEB"));
        stLine(BR1.codazi, BR1.cfd, BR1.cfd);
        agent(QStringLiteral("AG1"), QStringLiteral("AGENT1          "), BR1.codazi);
        payee(QStringLiteral("AG1"), QStringLiteral("PAYEEG"));
        // Filed under a declarant no cover page has: it stays there, where the declaration that
        // presents the agent names it.
        employee(QStringLiteral("AG1"), QStringLiteral("ELSEWHERE       "),
                 QStringLiteral("AGENT1          "), QStringLiteral("PAYEEG"));
        selfEmployed(QStringLiteral("AG1"), BR1.cfd, QStringLiteral("AGENT1          "),
                     QStringLiteral("FREEG"));
        stLine(QStringLiteral("AG1"), BR1.cfd, QStringLiteral("AGENT1          "));
        fullSx(BR1, 100);

        payee(BR2.codazi, QStringLiteral("PAY'C"));
        employee(BR2.codazi, BR2.cfd, QStringLiteral("INCONSISTENT    "), QStringLiteral("PAY'C"));
        selfEmployed(BR2.codazi, BR2.cfd, BR2.cfd, QStringLiteral("FREEC"));
        stLine(BR2.codazi, BR2.cfd, BR2.cfd);
        sxRow(BR2, QStringLiteral("001"), QStringLiteral("2,5"), 3);
        sxRow(BR2, QStringLiteral("005"), QVariant(), 0);
        sxRow(BR2, QStringLiteral("099"), 1000, 0); // outside the section: adds nothing

        payee(OTHER.codazi, QStringLiteral("PAYEEO"));
        employee(OTHER.codazi, OTHER.cfd, OTHER.cfd, QStringLiteral("PAYEEO"));
        selfEmployed(OTHER.codazi, OTHER.cfd, OTHER.cfd, QStringLiteral("FREEO"));
        stLine(OTHER.codazi, OTHER.cfd, OTHER.cfd);
        fullSx(OTHER, 7);
        agent(QStringLiteral("AGO"), QStringLiteral("AGENTO          "), OTHER.codazi);
    }
};

TEST_F(BranchMerge, MovesEveryRowOfTheBranchesAndRecounts)
{
    buildOffice();
    const QString otherBefore = [&] {
        QString s;
        for (const char *t : {"PERCETTORI", "QUADROLDIP1", "QUADROLAUT", "QUADROST", "QUADROSX"})
            s += QString::number(count(QLatin1String(t), OTHER.codazi));
        return s;
    }();
    SxTotals totals;
    totals.row001[0] = 999; // left from an earlier run: cleared at the start
    mergeBranches(database, ABS, {BR1, BR2}, totals);

    // Payees: moved, but the clashing one stays under the branch's code.
    EXPECT_EQ(count(QStringLiteral("PERCETTORI"), ABS.codazi), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERCETTORI WHERE CODAZI = ? AND CFP = "
                                    "'PAYEEA'"),
                     {BR1.codazi})
                  .toInt(),
              1);
    // Certifications and section ST: under the absorbing declaration, CFD = CFS = its code.
    for (const char *t :
         {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4", "QUADROLAUT", "QUADROST"}) {
        const QString table = QLatin1String(t);
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(count(table, BR1.codazi) + count(table, BR2.codazi), 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE CODAZI = ? AND (CFD "
                                        "<> ? OR CFS <> ?)")
                             .arg(table),
                         {ABS.codazi, ABS.cfd, ABS.cfd})
                      .toInt(),
                  0);
        // The agent's rows under the branch: only CFD changes. Its row under another declarant
        // stays where it is.
        EXPECT_EQ(scalar(QStringLiteral(
                             "SELECT COUNT(*) FROM \"%1\" WHERE CODAZI = 'AG1' AND "
                             "(CFD NOT IN (?, 'ELSEWHERE       ') OR CFS <> 'AGENT1          ')")
                             .arg(table),
                         {ABS.cfd})
                      .toInt(),
                  0);
    }
    EXPECT_EQ(count(QStringLiteral("QUADROLDIP1"), ABS.codazi), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM QUADROLDIP1 WHERE CODAZI = 'AG1' AND "
                                    "CFD = 'ELSEWHERE       '"))
                  .toInt(),
              1);
    EXPECT_EQ(count(QStringLiteral("QUADROST"), ABS.codazi), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ASOST_10 FROM ANAGSOSTITUTI WHERE CODAZI = 'AG1'"))
                  .toString(),
              ABS.codazi);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ASOST_10 FROM ANAGSOSTITUTI WHERE CODAZI = 'AGO'"))
                  .toString(),
              OTHER.codazi);

    // Cover pages: the branches are gone.
    EXPECT_EQ(count(QStringLiteral("FRONTESPIZIO"), BR1.codazi), 0);
    EXPECT_EQ(count(QStringLiteral("FRONTESPIZIO"), BR2.codazi), 0);

    // Section SX: the absorbing declaration had none, so its 31 rows carry the branches' sums.
    EXPECT_EQ(count(QStringLiteral("QUADROSX"), ABS.codazi), 31);
    EXPECT_EQ(count(QStringLiteral("QUADROSX"), BR1.codazi) +
                  count(QStringLiteral("QUADROSX"), BR2.codazi),
              0);
    EXPECT_DOUBLE_EQ(sx(ABS, QStringLiteral("001"), QStringLiteral("SX_1")), 100 + 3);
    EXPECT_DOUBLE_EQ(sx(ABS, QStringLiteral("001"), QStringLiteral("SX_2")), 101 + 2.5);
    EXPECT_DOUBLE_EQ(sx(ABS, QStringLiteral("005"), QStringLiteral("SX_2")), 105);
    EXPECT_DOUBLE_EQ(sx(ABS, QStringLiteral("031"), QStringLiteral("SX_2")), 131);
    EXPECT_DOUBLE_EQ(sx(ABS, QStringLiteral("031"), QStringLiteral("SX_1")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM QUADROSX WHERE CODAZI = ? AND (SX_8 <> "
                                    "'0' OR SX_9 <> '0' OR SX_10 <> '0')"),
                     {ABS.codazi})
                  .toInt(),
              0);

    // Counters: PAYEEA (own), PAYEEB and PAY'C (moved) = 3; PAYEEG of the agent stays filed
    // elsewhere. Self-employed: FREEA, FREEB, FREEC own, FREEG of the agent = 4.
    db::Recordset fr = database.openQuery(
        QStringLiteral("SELECT * FROM FRONTESPIZIO WHERE CODAZI = ?"), {ABS.codazi});
    for (const char *f : {"FR_43", "FR_64", "FR_71"})
        EXPECT_EQ(fr.text(QLatin1String(f)), QStringLiteral("3")) << f;
    for (const char *f : {"FR_44", "FR_65", "FR_73"})
        EXPECT_EQ(fr.text(QLatin1String(f)), QStringLiteral("4")) << f;
    EXPECT_EQ(fr.text(QStringLiteral("FR_45")), QStringLiteral("1"));
    fr.close();

    // The unrelated company is whole.
    QString otherAfter;
    for (const char *t : {"PERCETTORI", "QUADROLDIP1", "QUADROLAUT", "QUADROST", "QUADROSX"})
        otherAfter += QString::number(count(QLatin1String(t), OTHER.codazi));
    EXPECT_EQ(otherAfter, otherBefore);
    EXPECT_EQ(count(QStringLiteral("FRONTESPIZIO"), OTHER.codazi), 1);
    EXPECT_DOUBLE_EQ(sx(OTHER, QStringLiteral("010"), QStringLiteral("SX_2")), 17);
}

// An agent of a branch whose fiscal code was corrected while another declaration presented it has
// rows under the branch with the code of before: they go to the absorbing declaration with the
// agent, keeping their CFS, for the branch's cover page goes and with it every way to them. Its
// rows under another declarant with that old code are not the agent's of now, and stay.
TEST_F(BranchMerge, AnAgentsRowsUnderTheBranchMoveWhateverFiscalCodeTheyCarry)
{
    buildOffice();
    const QString before = QStringLiteral("AGENT0          ");
    employee(QStringLiteral("AG1"), BR1.cfd, before, QStringLiteral("PAYEEG"));
    selfEmployed(QStringLiteral("AG1"), BR1.cfd, before, QStringLiteral("FREEG"));
    stLine(QStringLiteral("AG1"), BR1.cfd, before);
    stLine(QStringLiteral("AG1"), OTHER.cfd, before);
    SxTotals totals;
    mergeBranches(database, ABS, {BR1, BR2}, totals);
    for (const char *t : {"QUADROLDIP1", "QUADROLDIP4", "QUADROLAUT", "QUADROST"}) {
        const QString table = QLatin1String(t);
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE CODAZI = 'AG1' AND "
                                        "CFD = ?")
                             .arg(table),
                         {BR1.cfd})
                      .toInt(),
                  0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE CODAZI = 'AG1' AND "
                                        "CFD = ? AND CFS = ?")
                             .arg(table),
                         {ABS.cfd, before})
                      .toInt(),
                  1);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM QUADROST WHERE CODAZI = 'AG1' AND "
                                    "CFD = ?"),
                     {OTHER.cfd})
                  .toInt(),
              1);
}

TEST_F(BranchMerge, AFaultHalfWayLeavesTheDatabaseAsItWas)
{
    buildOffice();
    const QString before = snapshot();
    // The cover page of the second branch cannot be deleted: the run fails after the first
    // branch is done.
    exec(QStringLiteral("CREATE TRIGGER fault BEFORE DELETE ON FRONTESPIZIO WHEN OLD.CODAZI = "
                        "'0''3' BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    SxTotals totals;
    EXPECT_THROW(mergeBranches(database, ABS, {BR1, BR2}, totals), std::exception);
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(database.inTransaction());
}

TEST_F(BranchMerge, SectionSxIsAddedIntoTheRowsTheAbsorbingDeclarationHas)
{
    cover(ABS);
    cover(BR1);
    cover(BR2);
    fullSx(ABS, 1000);
    fullSx(BR1, 100);
    fullSx(BR2, 10);
    // An empty absorbing box that nothing is added into stays empty.
    exec(QStringLiteral("UPDATE QUADROSX SET SX_3 = NULL WHERE CODAZI = ? AND SEQ = '004'"),
         {ABS.codazi});
    SxTotals totals;
    mergeBranches(database, ABS, {BR1, BR2}, totals);
    EXPECT_EQ(count(QStringLiteral("QUADROSX"), ABS.codazi), 31);
    EXPECT_DOUBLE_EQ(sx(ABS, QStringLiteral("001"), QStringLiteral("SX_1")), 1110);
    for (int i = 1; i <= 31; ++i)
        EXPECT_DOUBLE_EQ(
            sx(ABS, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("SX_2")),
            1000 + 100 + 10 + 3 * i)
            << i;
    EXPECT_TRUE(scalar(QStringLiteral("SELECT SX_3 FROM QUADROSX WHERE CODAZI = ? AND SEQ = "
                                      "'004'"),
                       {ABS.codazi})
                    .isNull());
    // Rows the absorbing declaration lacks are made up to hold the totals, none of which is lost.
    exec(QStringLiteral("DELETE FROM QUADROSX WHERE CODAZI = ? AND SEQ <> '001'"), {ABS.codazi});
    cover(BR1);
    fullSx(BR1, 100);
    mergeBranches(database, ABS, {BR1}, totals);
    EXPECT_EQ(count(QStringLiteral("QUADROSX"), ABS.codazi), 31);
    EXPECT_DOUBLE_EQ(sx(ABS, QStringLiteral("001"), QStringLiteral("SX_1")), 1210);
    EXPECT_DOUBLE_EQ(sx(ABS, QStringLiteral("004"), QStringLiteral("SX_2")), 104);
}

// A section stored by an older release, or edited by another program, may hold empty (Null)
// boxes. An empty or blank box of the absorbing declaration is taken as 0 and gets the branches'
// amounts, in the database and in record F; an empty box of a branch adds nothing; an empty box
// nothing is added into stays empty.
TEST_F(BranchMerge, AnEmptyBoxOfTheAbsorbingSectionSxGetsTheBranchesAmounts)
{
    const QVariant empty;
    const struct
    {
        const char *what;
        const char *seq, *field, *code;    // the box, and its field in record F
        QVariant absorbing, first, second; // second: BR2's, none where invalid
        QVariant after;                    // Null where invalid
        const char *recordF;               // trimmed; "" where not written
        bool added;
    } cases[] = {
        {"an empty box", "002", "SX_2", "SX005001", empty, 74.0, {}, 74.0, "74", true},
        {"a blank box", "002", "SX_2", "SX005001", QStringLiteral(" "), 74.0, {}, 74.0, "74", true},
        {"an empty box, two branches, one typed", "002", "SX_2", "SX005001", empty, 74.0,
         QStringLiteral("6,00"), 80.0, "80", true},
        {"an empty box of row 001",
         "001",
         "SX_13",
         "SX036001",
         empty,
         200.0,
         {},
         200.0,
         "200",
         true},
        {"an empty box of the branch",
         "002",
         "SX_2",
         "SX005001",
         10.0,
         empty,
         {},
         10.0,
         "10",
         false},
        {"empty on both sides", "002", "SX_2", "SX005001", empty, empty, {}, empty, "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("DELETE FROM FRONTESPIZIO"));
        exec(QStringLiteral("DELETE FROM QUADROSX"));
        QList<CompanyKey> branches{BR1};
        if (c.second.isValid())
            branches << BR2;
        for (const CompanyKey &k : QList<CompanyKey>{ABS} + branches)
            cover(k);
        fullSx(ABS, 0);
        const QString field = QLatin1String(c.field);
        exec(QStringLiteral("UPDATE QUADROSX SET \"%1\" = ? WHERE CODAZI = ? AND SEQ = ?")
                 .arg(field),
             {c.absorbing, ABS.codazi, QLatin1String(c.seq)});
        const auto branchBox = [&](const CompanyKey &k, const QVariant &value) {
            exec(QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ, \"%1\") VALUES (?, ?, ?, "
                                "?)")
                     .arg(field),
                 {k.codazi, k.cfd, QLatin1String(c.seq), value});
        };
        branchBox(BR1, c.first);
        if (c.second.isValid())
            branchBox(BR2, c.second);
        SxTotals totals;
        const MergeOutcome outcome = mergeBranches(database, ABS, branches, totals);
        ASSERT_TRUE(outcome.done);
        EXPECT_EQ(outcome.sxAdded, c.added);
        const QVariant after = scalar(
            QStringLiteral("SELECT \"%1\" FROM QUADROSX WHERE CODAZI = ? AND SEQ = ?").arg(field),
            {ABS.codazi, QLatin1String(c.seq)});
        if (c.after.isValid())
            EXPECT_DOUBLE_EQ(after.toDouble(), c.after.toDouble());
        else
            EXPECT_TRUE(after.isNull()) << after.toString().toStdString();
        EXPECT_EQ(count(QStringLiteral("QUADROSX"), ABS.codazi), 31);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM QUADROSX")).toInt(), 31);
        const QMap<QString, QString> fields =
            txtest::fieldsOf(txtest::stageSections(ABS.codazi, ABS.cfd).sectionSx);
        EXPECT_EQ(fields.value(QLatin1String(c.code)).trimmed(), QLatin1String(c.recordF));
    }
}

struct CountCase
{
    const char *what;
    int employees;
    int selfEmployed;
};

// The counters are the modules the telematic file carries for the rows.
TEST_F(BranchMerge, CountersFollowTheRegisteredPayeesAndTheChangesOfCode)
{
    const QString A = ABS.codazi, D = ABS.cfd;
    cover(ABS);
    agent(QStringLiteral("AG1"), QStringLiteral("S1              "), A);
    agent(QStringLiteral("AG2"), QStringLiteral("S2              "), A);
    // Three certifications of one payee count 1; a payee without any counts 0; an unregistered
    // payee's certification counts 0; the same code under the company and then under an agent
    // is a module for each withholding agent.
    payee(A, QStringLiteral("P1"));
    payee(A, QStringLiteral("P0"));
    for (int i = 0; i < 3; ++i)
        employee(A, D, D, QStringLiteral("P1"));
    employee(A, D, D, QStringLiteral("UNREG"));
    payee(QStringLiteral("AG1"), QStringLiteral("P1"));
    employee(QStringLiteral("AG1"), D, QStringLiteral("S1              "), QStringLiteral("P1"));
    // The agent's row under another CFS does not count.
    payee(QStringLiteral("AG2"), QStringLiteral("P2"));
    employee(QStringLiteral("AG2"), D, QStringLiteral("WRONG           "), QStringLiteral("P2"));
    // Self-employed: F1 own and then first under AG1 (1); AG1 ends on F9 and AG2 starts on F9
    // (1 more); a row of AG2 under another CFS is in no list of the writer.
    selfEmployed(A, D, D, QStringLiteral("F1"));
    selfEmployed(A, D, D, QStringLiteral("F1"));
    selfEmployed(QStringLiteral("AG1"), D, QStringLiteral("S1              "),
                 QStringLiteral("F1"));
    selfEmployed(QStringLiteral("AG1"), D, QStringLiteral("S1              "),
                 QStringLiteral("F9"));
    selfEmployed(QStringLiteral("AG2"), D, QStringLiteral("S2              "),
                 QStringLiteral("F9"));
    selfEmployed(QStringLiteral("AG2"), D, QStringLiteral("Y"), QStringLiteral("F5"));
    EXPECT_EQ(payeecount::payees(database, payeecount::Family::Employee, A, D), 2);
    EXPECT_EQ(payeecount::payees(database, payeecount::Family::SelfEmployment, A, D), 2);
    recountCounters(database, A, D);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FR_43 || FR_64 || FR_71 || FR_44 || FR_65 || FR_73 "
                                    "FROM FRONTESPIZIO WHERE CODAZI = ?"),
                     {A})
                  .toString(),
              QStringLiteral("222222"));
}

// The merge re-codes a branch's payees by company code and files rows under the absorbing code:
// a code another fiscal code also holds would carry that company's rows along. It is refused
// before anything is written, naming the code and both fiscal codes.
TEST_F(BranchMerge, ACompanyCodeHeldByAnotherFiscalCodeRefusesTheMerge)
{
    struct Case
    {
        const char *what;
        std::function<void()> clash;
        QString message;
    };
    const Case cases[] = {
        {"a branch's code held by another declaration",
         [this] {
             cover({BR1.codazi, QStringLiteral("TWIN            ")});
         },
         "Attenzione !!! Codice azienda 002 della dichiarazione con codice fiscale BRANCH1 gia' "
         "utilizzato dalla dichiarazione con codice fiscale TWIN"},
        {"a branch's code held by an agent",
         [this] { agent(BR1.codazi, QStringLiteral("AGENTTWIN       "), OTHER.codazi); },
         "Attenzione !!! Codice azienda 002 della dichiarazione con codice fiscale BRANCH1 gia' "
         "utilizzato dal sostituto d'imposta con codice fiscale AGENTTWIN"},
        {"the absorbing code held by an agent",
         [this] { agent(ABS.codazi, QStringLiteral("AGENTTWIN       "), OTHER.codazi); },
         "Attenzione !!! Codice azienda 001 della dichiarazione con codice fiscale "
         "ABSRBN00A01H501X gia' utilizzato dal sostituto d'imposta con codice fiscale AGENTTWIN"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *t :
             {"FRONTESPIZIO", "PERCETTORI", "QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3",
              "QUADROLDIP4", "QUADROLAUT", "QUADROST", "QUADROSX", "ANAGSOSTITUTI"})
            exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(t)));
        buildOffice();
        c.clash();
        payee(BR1.codazi, QStringLiteral("TWINPAYEE       "));
        const QString before = snapshot();
        EXPECT_EQ(companyCodeClash(database, ABS, {BR1, BR2}), c.message);
        SxTotals totals;
        try {
            mergeBranches(database, ABS, {BR1, BR2}, totals);
            ADD_FAILURE() << "merged";
        } catch (const MergeRefused &e) {
            EXPECT_EQ(QString::fromLocal8Bit(e.what()), c.message);
        }
        EXPECT_EQ(snapshot(), before);
        EXPECT_FALSE(database.inTransaction());
    }
}

// After a merge the absorbing declaration's section boxes follow the rows it ends with, and the
// telematic records staged from it agree with themselves.
TEST_F(BranchMerge, SectionFlagsFollowTheMergedRows)
{
    struct Case
    {
        const char *what;
        std::function<void()> rows; // besides the two cover pages, flags all "0"
        const char *flags;          // FR_45 FR_66 FR_74 FR_46 FR_67 FR_75 afterwards
    };
    const Case cases[] = {
        {"section ST lines brought by the branch", [this] { stLine(BR1.codazi, BR1.cfd, BR1.cfd); },
         "111000"},
        {"section ST lines of the branch's agent",
         [this] {
             agent(QStringLiteral("005"), QStringLiteral("AGENT5          "), BR1.codazi);
             stLine(QStringLiteral("005"), BR1.cfd, QStringLiteral("AGENT5          "));
         },
         "111000"},
        {"section SX amounts brought by the branch",
         [this] { sxRow(BR1, QStringLiteral("004"), 25.0); }, "000111"},
        {"both",
         [this] {
             stLine(BR1.codazi, BR1.cfd, BR1.cfd);
             sxRow(BR1, QStringLiteral("001"), 0.0, 12.0);
         },
         "111111"},
        {"nothing in either, stale boxes taken away",
         [this] {
             exec(QStringLiteral("UPDATE FRONTESPIZIO SET FR_45 = '1', FR_66 = '1', FR_74 = '1', "
                                 "FR_46 = '1', FR_67 = '1', FR_75 = '1'"));
             exec(QStringLiteral("UPDATE QUADROSX SET SX_8 = '0'"));
         },
         "000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *t : {"FRONTESPIZIO", "QUADROST", "QUADROSX", "ANAGSOSTITUTI"})
            exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(t)));
        for (const CompanyKey &k : {ABS, BR1})
            exec(
                QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_45, FR_66, FR_74, FR_46, "
                               "FR_67, FR_75) VALUES (?, ?, '0', '0', '0', '0', '0', '0')"),
                {k.codazi, k.cfd});
        c.rows();
        SxTotals totals;
        mergeBranches(database, ABS, {BR1}, totals);
        EXPECT_EQ(scalar(QStringLiteral("SELECT FR_45 || FR_66 || FR_74 || FR_46 || FR_67 || "
                                        "FR_75 FROM FRONTESPIZIO WHERE CODAZI = ?"),
                         {ABS.codazi})
                      .toString(),
                  QLatin1String(c.flags));
        const txtest::StagedSections staged = txtest::stageSections(ABS.codazi, ABS.cfd);
        EXPECT_TRUE(staged.agree())
            << "record B " << staged.stBox.toLatin1() << staged.sxBox.toLatin1() << " with records "
            << staged.records.toStdString();
    }
}

TEST_F(BranchMerge, ListLinesAndTheirKeys)
{
    struct Case
    {
        const char *codazi, *cfd, *name, *first, *flag, *line;
    };
    static constexpr Case cases[] = {
        {"001", " RSSMRA70E21F205F ", "ROSSI", "MARIO", "M", "001 RSSMRA70E21F205F ROSSI MARIO"},
        {"002", "01234567897", "ZETA SRL", "X", " ", "002 01234567897      ZETA SRL"},
        {"003", "ABCDEFGHIJKLMNOPQR", "LONG", "", "", "003 ABCDEFGHIJKLMNOP LONG"},
    };
    for (const Case &c : cases) {
        const QString line =
            companyLine(QLatin1String(c.codazi), QLatin1String(c.cfd), QLatin1String(c.name),
                        QLatin1String(c.first), QLatin1String(c.flag));
        EXPECT_EQ(line, QLatin1String(c.line));
        EXPECT_EQ(keyFromLine(line).codazi, QLatin1String(c.codazi));
        EXPECT_EQ(keyFromLine(line).cfd.size(), 16);
    }
}

// Rows of one key met under two company codes: the merge asks the clerk once, before it changes
// anything, and does what the answer says; no likeness of values decides anything.
class MergeMeetings : public BranchMerge
{
protected:
    const CompanyKey HEAD{QStringLiteral("001"), QStringLiteral("10000000001     ")};
    const CompanyKey OTHERCF{QStringLiteral("004"), QStringLiteral("10000000004     ")};
    const QString agentCf = QStringLiteral("20000000011     ");
    const QString payeeB = QStringLiteral("BBBBBB70A01H501B");

    void certification(const QString &codazi, const QString &cfd, const QString &cfs,
                       const QString &cfp, double income)
    {
        employee(codazi, cfd, cfs, cfp);
        exec(QStringLiteral("UPDATE QUADROLDIP1 SET LDIP1_1 = ? WHERE SEQ = (SELECT MAX(SEQ) "
                            "FROM QUADROLDIP1)"),
             {income});
    }
    void line(const QString &codazi, const QString &cfd, const QString &cfs, const QString &period,
              double withheld, const QString &tribute = QStringLiteral("1001"))
    {
        exec(QStringLiteral("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2, ST_3) VALUES (?, "
                            "?, ?, ?, ?, ?)"),
             {codazi, cfd, cfs, period, withheld, tribute});
    }
    // The merger year where ALFA (001) holds a certification of its own for BETA's worker too:
    // BETA's (004) own, agent 014's of BETA's code that ALFA presents, and ALFA's own.
    void mergerYearWithTheAbsorbingDeclarantsOwnRow()
    {
        emptyOffice();
        cover(HEAD);
        cover(OTHERCF);
        const QString betaCf = QStringLiteral("10000000004     ");
        agent(QStringLiteral("014"), betaCf, HEAD.codazi);
        certification(QStringLiteral("014"), HEAD.cfd, betaCf, payeeB, 15000);
        certification(HEAD.codazi, HEAD.cfd, HEAD.cfd, payeeB, 9000);
        certification(OTHERCF.codazi, OTHERCF.cfd, OTHERCF.cfd, payeeB, 15000);
    }
    // The rows of a table under the absorbing declarant, by company code, certifying code ("001"
    // for its own) and amount, in order of company code.
    // Every row of `table` in the archive as "company code:amount", by company code and amount.
    QStringList amountsByCompany(const QString &table, const QString &amount)
    {
        QStringList out;
        db::Recordset rs = database.openQuery(
            QStringLiteral("SELECT CODAZI, %1 AS A FROM %2 ORDER BY CODAZI, A").arg(amount, table));
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("CODAZI")) + u':' +
                       QString::number(rs.value(QStringLiteral("A")).toDouble());
        rs.close();
        return out;
    }
    QStringList headRows(const QString &table, const QString &amount)
    {
        QStringList out;
        db::Recordset rs = database.openQuery(
            QStringLiteral("SELECT CODAZI, CFS, %1 AS A FROM %2 WHERE CFD = ? ORDER BY CODAZI")
                .arg(amount, table),
            {HEAD.cfd});
        for (; !rs.eof(); rs.moveNext()) {
            const QString cfs = rs.text(QStringLiteral("CFS")).trimmed();
            out << rs.text(QStringLiteral("CODAZI")) + u':' +
                       (cfs == HEAD.cfd.trimmed() ? QStringLiteral("001") : cfs) + u':' +
                       QString::number(rs.value(QStringLiteral("A")).toDouble());
        }
        rs.close();
        return out;
    }
    void fee(const QString &codazi, const QString &cfd, const QString &cfs, const QString &cfp,
             double gross)
    {
        selfEmployed(codazi, cfd, cfs, cfp);
        exec(QStringLiteral("UPDATE QUADROLAUT SET LAUT_4 = ? WHERE SEQ = (SELECT MAX(SEQ) FROM "
                            "QUADROLAUT)"),
             {gross});
    }
    // The incomes of payee B's certifications under the head office's fiscal code, by company.
    QStringList incomes(const QString &cfs)
    {
        QStringList out;
        db::Recordset rs = database.openQuery(
            QStringLiteral("SELECT CODAZI, LDIP1_1 FROM QUADROLDIP1 WHERE CFD = ? AND CFS = ? AND "
                           "CFP = ? ORDER BY CODAZI, LDIP1_1"),
            {HEAD.cfd, cfs, payeeB});
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("CODAZI")) + u':' +
                       QString::number(rs.value(QStringLiteral("LDIP1_1")).toDouble());
        rs.close();
        return out;
    }
    QStringList stLines(const QString &cfs)
    {
        QStringList out;
        db::Recordset rs = database.openQuery(
            QStringLiteral("SELECT CODAZI, ST_1, ST_2 FROM QUADROST WHERE CFD = ? AND CFS = ? "
                           "ORDER BY CODAZI, ST_1, ST_2"),
            {HEAD.cfd, cfs});
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("CODAZI")) + u':' + rs.text(QStringLiteral("ST_1")) +
                       u':' + QString::number(rs.value(QStringLiteral("ST_2")).toDouble());
        rs.close();
        return out;
    }

    // One export presented one agent fiscal code under 005 and 006, both by 001; a selective run
    // moved 005 to 004, where its rows now stand.
    void twinCodesOfOneExport()
    {
        cover(HEAD);
        cover(OTHERCF);
        agent(QStringLiteral("005"), agentCf, OTHERCF.codazi);
        agent(QStringLiteral("006"), agentCf, HEAD.codazi);
        certification(QStringLiteral("005"), OTHERCF.cfd, agentCf, payeeB, 15000);
        line(QStringLiteral("005"), OTHERCF.cfd, agentCf, QStringLiteral("022006"), 300);
        certification(QStringLiteral("006"), HEAD.cfd, agentCf, payeeB, 7000);
        line(QStringLiteral("006"), HEAD.cfd, agentCf, QStringLiteral("022006"), 600);
    }

    // The clerk's answers: every row ticked and section SX added, the new rows alone, the
    // existing rows alone, a stop, or Conferma as the window opens.
    enum class Pick { All, New, Existing, Stop, Opened };
    declrows::ChoiceAsk answering(Pick pick)
    {
        return [this, pick](rowchoice::Choice &c) {
            asked << c;
            if (pick == Pick::All)
                c.keepAll();
            else if (pick == Pick::New)
                c.untick(rowchoice::Row::Side::Held);
            else if (pick == Pick::Existing)
                c.untick(rowchoice::Row::Side::Brought);
            return pick != Pick::Stop;
        };
    }
    declrows::ChoiceAsk ticking(std::function<void(rowchoice::Choice &)> tick)
    {
        return [this, tick](rowchoice::Choice &c) {
            asked << c;
            tick(c);
            return true;
        };
    }
    QList<rowchoice::Choice> asked;
    SxTotals totals;

    // No cover page, agent or row left, nor any choice asked, for the next case of a table.
    void emptyOffice()
    {
        for (const char *t :
             {"FRONTESPIZIO", "ANAGSOSTITUTI", "CARICATIDAFILE", "QUADROSX", "QUADROST",
              "QUADROLAUT", "QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        asked.clear();
    }

    // The twin codes merged with the answer given: payee B's incomes and the lines of 02/2006
    // under the agent fiscal code afterwards, and whether 006 is still registered.
    void mergeTwins(Pick pick, const QStringList &incomesAfter, const QStringList &linesAfter,
                    bool twinRegistered)
    {
        twinCodesOfOneExport();
        const MergeOutcome outcome =
            mergeBranches(database, HEAD, {OTHERCF}, totals, answering(pick));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].groups.size(), 2); // the certification of B and the line of 02/2006
        EXPECT_EQ(incomes(agentCf), incomesAfter);
        EXPECT_EQ(stLines(agentCf), linesAfter);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM ANAGSOSTITUTI WHERE CODAZI = '006'"))
                      .toInt(),
                  twinRegistered ? 1 : 0);
        const QString report = mergeReport(outcome);
        EXPECT_TRUE(report.contains(QLatin1String("ditta 005")) &&
                    report.contains(QLatin1String("ditta 006")))
            << report.toStdString();
    }

    // The figures of each row of a group, as "who: figures" in the window's order.
    // The fees the condition picks, as "company code:gross", by company code.
    QStringList feesWhere(const QString &condition, const QVariantList &params)
    {
        QStringList fees;
        db::Recordset rs = database.openQuery(
            QStringLiteral("SELECT CODAZI, LAUT_4 FROM QUADROLAUT WHERE %1 ORDER BY CODAZI")
                .arg(condition),
            params);
        for (; !rs.eof(); rs.moveNext())
            fees << rs.text(QStringLiteral("CODAZI")) + u':' +
                        QString::number(rs.value(QStringLiteral("LAUT_4")).toDouble());
        rs.close();
        return fees;
    }
    // Ticks section SX's lines as "001+ 010-" gives them.
    static void setSx(rowchoice::Choice &c, const QString &ticks)
    {
        for (const QString &tick : ticks.split(u' '))
            for (rowchoice::SxLine &line : c.sx.lines)
                if (line.declaration == tick.chopped(1))
                    line.stays = tick.endsWith(u'+');
    }
    static QStringList rowsOf(const rowchoice::Group &g)
    {
        QStringList out;
        for (const rowchoice::Row &r : g.rows)
            out << r.who + QStringLiteral(": ") + r.figures.join(QStringLiteral(", "));
        return out;
    }
};

TEST_F(MergeMeetings, TwinCodesOfOneExportMergedStayBothWhenAllAreTicked)
{
    mergeTwins(Pick::All, {QStringLiteral("005:15000"), QStringLiteral("006:7000")},
               {QStringLiteral("005:022006:300"), QStringLiteral("006:022006:600")}, true);
}

TEST_F(MergeMeetings, TwinCodesOfOneExportMergedWithTheNewRowsAloneDropTheEmptiedTwin)
{
    mergeTwins(Pick::New, {QStringLiteral("005:15000")}, {QStringLiteral("005:022006:300")}, false);
}

TEST_F(MergeMeetings, StopChangesNothing)
{
    twinCodesOfOneExport();
    const QString before = snapshot();
    const MergeOutcome outcome =
        mergeBranches(database, HEAD, {OTHERCF}, totals, answering(Pick::Stop));
    EXPECT_TRUE(outcome.stopped());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(MergeMeetings, ARealBranchAlikeToItsHeadOfficeKeepsEverythingWhenAllAreTicked)
{
    const CompanyKey branch{QStringLiteral("005"), HEAD.cfd};
    cover(HEAD);
    cover(branch);
    // Each of the branch's rows is alike to one of the head office's in payee, period or amount.
    certification(HEAD.codazi, HEAD.cfd, HEAD.cfd, payeeB, 15000);
    certification(branch.codazi, branch.cfd, branch.cfd, payeeB, 15000);
    fee(HEAD.codazi, HEAD.cfd, HEAD.cfd, QStringLiteral("PROF"), 1000);
    fee(branch.codazi, branch.cfd, branch.cfd, QStringLiteral("PROF"), 1000);
    line(HEAD.codazi, HEAD.cfd, HEAD.cfd, QStringLiteral("032006"), 400, QStringLiteral("1001"));
    line(branch.codazi, branch.cfd, branch.cfd, QStringLiteral("032006"), 400,
         QStringLiteral("1004"));
    sxRow(branch, QStringLiteral("001"), 0, 500);
    for (const CompanyKey &k : {HEAD, branch})
        exec(QStringLiteral("INSERT INTO PERCETTORI (CODAZI, CFP, PERC_11) VALUES (?, ?, 'D')"),
             {k.codazi, payeeB});

    const MergeOutcome outcome =
        mergeBranches(database, HEAD, {branch}, totals, answering(Pick::All));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].groups.size(), 3);
    EXPECT_TRUE(asked[0].sx.shown);
    EXPECT_EQ(incomes(HEAD.cfd),
              (QStringList{QStringLiteral("001:15000"), QStringLiteral("001:15000")}));
    EXPECT_EQ(count(QStringLiteral("QUADROLAUT"), HEAD.codazi), 2);
    EXPECT_EQ(stLines(HEAD.cfd),
              (QStringList{QStringLiteral("001:032006:400"), QStringLiteral("001:032006:400")}));
    EXPECT_DOUBLE_EQ(sx(HEAD, QStringLiteral("001"), QStringLiteral("SX_1")), 500);
    const QString report = mergeReport(outcome);
    EXPECT_TRUE(report.contains(QLatin1String("resta")));
    // B's two certifications stand in one module of the file, which carries the first's income
    // alone: the clerk is told to make them one.
    EXPECT_TRUE(report.contains(payeeB + QStringLiteral(" 2 certificazioni")) &&
                report.contains(QLatin1String("reddito 15000,00")))
        << report.toStdString();
}

TEST_F(MergeMeetings, ABranchImportedAgainAfterItsMergeReplacesTheOldFigureWithTheNewRowsAlone)
{
    const CompanyKey branch{QStringLiteral("005"), HEAD.cfd};
    cover(HEAD);
    cover(branch);
    certification(HEAD.codazi, HEAD.cfd, HEAD.cfd, payeeB, 15500); // merged before
    certification(HEAD.codazi, HEAD.cfd, HEAD.cfd, QStringLiteral("OTHERPAYEE"), 900);
    certification(branch.codazi, branch.cfd, branch.cfd, payeeB, 16000); // imported again
    const MergeOutcome outcome =
        mergeBranches(database, HEAD, {branch}, totals, answering(Pick::New));
    ASSERT_EQ(asked.size(), 1);
    ASSERT_EQ(asked[0].groups.size(), 1);
    EXPECT_EQ(rowsOf(asked[0].groups[0]),
              (QStringList{QStringLiteral("ditta 001: reddito 15500,00, ritenute 0,00"),
                           QStringLiteral("filiale 005: reddito 16000,00, ritenute 0,00")}));
    EXPECT_EQ(incomes(HEAD.cfd), QStringList{QStringLiteral("001:16000")});
    EXPECT_EQ(count(QStringLiteral("QUADROLDIP1"), HEAD.codazi), 2);
    for (const char *t : {"QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
        EXPECT_EQ(count(QLatin1String(t), HEAD.codazi), 2) << t;
    EXPECT_TRUE(mergeReport(outcome).contains(QLatin1String("cancellata")));
}

// The head office 001 holds A twice after an earlier merge kept both (30,000 its own, 5,000 the
// branch's); the branch brings A's 5,000 again and N corrected. Unticking the held 5,000 alone
// leaves the head office's own certification and the new one.
TEST_F(MergeMeetings, OneRowOfAKeyGoesAloneWhereTheClerkUnticksIt)
{
    const CompanyKey branch{QStringLiteral("002"), HEAD.cfd};
    const QString payeeN = QStringLiteral("NNNNNN70A01H501N");
    cover(HEAD);
    cover(branch);
    certification(HEAD.codazi, HEAD.cfd, HEAD.cfd, payeeB, 30000);
    certification(HEAD.codazi, HEAD.cfd, HEAD.cfd, payeeB, 5000);
    certification(HEAD.codazi, HEAD.cfd, HEAD.cfd, payeeN, 20000);
    certification(branch.codazi, branch.cfd, branch.cfd, payeeB, 5000);
    certification(branch.codazi, branch.cfd, branch.cfd, payeeN, 21000);
    mergeBranches(database, HEAD, {branch}, totals, ticking([](rowchoice::Choice &c) {
                      for (rowchoice::Group &g : c.groups)
                          for (rowchoice::Row &r : g.rows)
                              if (r.side == rowchoice::Row::Side::Held)
                                  r.stays = r.figures.value(0) == QLatin1String("reddito 30000,00");
                  }));
    ASSERT_EQ(asked.size(), 1);
    ASSERT_EQ(asked[0].groups.size(), 2);
    EXPECT_EQ(asked[0].groups[0].rows.size(), 3);
    EXPECT_EQ(incomes(HEAD.cfd),
              (QStringList{QStringLiteral("001:5000"), QStringLiteral("001:30000")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(LDIP1_1) FROM QUADROLDIP1 WHERE CFP = ?"),
                     {payeeN})
                  .toString(),
              QStringLiteral("21000.0"));
    for (const char *t : {"QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
        EXPECT_EQ(count(QLatin1String(t), HEAD.codazi), 3) << t;
}

// A professional paid by the head office and by two branches: one key, three rows, one window;
// the new rows alone keep both branches' fees, and no line names the declarant as an agent.
TEST_F(MergeMeetings, TwoBranchesOfOneKeyAreOneGroupOfThreeRows)
{
    const CompanyKey b2{QStringLiteral("002"), HEAD.cfd}, b3{QStringLiteral("003"), HEAD.cfd};
    cover(HEAD);
    cover(b2);
    cover(b3);
    fee(HEAD.codazi, HEAD.cfd, HEAD.cfd, QStringLiteral("PROF"), 100);
    fee(b2.codazi, b2.cfd, b2.cfd, QStringLiteral("PROF"), 100);
    fee(b3.codazi, b3.cfd, b3.cfd, QStringLiteral("PROF"), 300);
    const MergeOutcome outcome =
        mergeBranches(database, HEAD, {b2, b3}, totals, answering(Pick::New));
    ASSERT_EQ(asked.size(), 1);
    ASSERT_EQ(asked[0].groups.size(), 1);
    EXPECT_TRUE(asked[0].groups[0].agent.isEmpty());
    EXPECT_EQ(rowsOf(asked[0].groups[0]),
              (QStringList{QStringLiteral("ditta 001: lordo 100,00"),
                           QStringLiteral("filiale 002: lordo 100,00"),
                           QStringLiteral("filiale 003: lordo 300,00")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(LAUT_4) FROM (SELECT LAUT_4 FROM "
                                    "QUADROLAUT ORDER BY LAUT_4)"))
                  .toString(),
              QStringLiteral("100.0,300.0"));
    EXPECT_FALSE(mergeReport(outcome).contains(QLatin1String("sost.")));
}

// A declaration reloaded as a copy under another code and merged back keeping the existing rows
// with section SX not added: everything as before, section SX not doubled.
TEST_F(MergeMeetings, ACopyMergedKeepingTheExistingRowsAndNoSumLeavesTheDeclarationAsItWas)
{
    const CompanyKey copy{QStringLiteral("010"), HEAD.cfd};
    cover(HEAD);
    cover(copy);
    certification(HEAD.codazi, HEAD.cfd, HEAD.cfd, payeeB, 690.23);
    certification(copy.codazi, copy.cfd, copy.cfd, payeeB, 690);
    line(HEAD.codazi, HEAD.cfd, HEAD.cfd, QStringLiteral("012006"), 50);
    line(copy.codazi, copy.cfd, copy.cfd, QStringLiteral("012006"), 50);
    sxRow(HEAD, QStringLiteral("004"), 500);
    sxRow(copy, QStringLiteral("004"), 500);
    const MergeOutcome outcome =
        mergeBranches(database, HEAD, {copy}, totals, answering(Pick::Existing));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].sx.shown);
    EXPECT_EQ(sxTicks(outcome.choice.sx), QStringLiteral("001+ 010-"));
    EXPECT_EQ(incomes(HEAD.cfd), QStringList{QStringLiteral("001:690.23")});
    EXPECT_EQ(stLines(HEAD.cfd), QStringList{QStringLiteral("001:012006:50")});
    EXPECT_DOUBLE_EQ(sx(HEAD, QStringLiteral("004"), QStringLiteral("SX_2")), 500);
    EXPECT_EQ(count(QStringLiteral("FRONTESPIZIO"), copy.codazi), 0);
    EXPECT_TRUE(mergeReport(outcome).contains(QLatin1String("non sommato")));
}

// 010 is 001's file loaded again beside it: whole euros where 001 has cents. Where the two meet,
// whichever absorbs the other, the window opens with the copy's rows of a key 001 holds unticked
// and section SX set to keep 001's, so that Conferma as it opens leaves every row and amount once
// (the copy absorbing shows its section even where no row meets). A key the copy shares only with
// a branch of another fiscal code stays ticked. Two companies that are no copies open as ever:
// every row ticked, section SX added.
TEST_F(MergeMeetings, ConfermaAsTheWindowOpensLeavesTheOriginalOnceBesideItsCopy)
{
    const CompanyKey copy{QStringLiteral("010"), HEAD.cfd};
    const QString payeeC = QStringLiteral("CCCCCC70A01H501C");
    const struct
    {
        const char *what;
        bool recorded, rows, merger;
        CompanyKey absorbing;
        QList<CompanyKey> branches;
        const char *sxTicks;          // section SX's lines as the window opens
        const char *words;            // the window's words of the ticks it opens with
        QStringList employees, lines; // afterwards, "company:payee:income", "company:amount"
        double sx;                    // row 004 of the absorbing declaration's section SX
    } cases[] = {
        {"the copy merged into its original",
         true,
         true,
         false,
         HEAD,
         {copy},
         "001+ 010-",
         "le differenze); il quadro SX della copia non sommato dove e' contato quello "
         "dell'originale",
         {"001:B:690.23"},
         {"001:50.25"},
         500.25},
        {"the copy absorbing its original",
         true,
         true,
         false,
         copy,
         {HEAD},
         "010- 001+",
         "le differenze); il quadro SX della copia non sommato dove e' contato quello "
         "dell'originale",
         {"010:B:690.23"},
         {"010:50.25"},
         500.25},
        {"the copy absorbing its original, no row met",
         true,
         false,
         false,
         copy,
         {HEAD},
         "010- 001+",
         "All'apertura e' senza spunta",
         {},
         {},
         500.25},
        {"two companies",
         false,
         true,
         false,
         HEAD,
         {copy},
         "001+ 010+",
         "all'apertura tutte: restano le une e le altre",
         {"001:B:690", "001:B:690.23"},
         {"001:50", "001:50.25"},
         1000.25},
        {"the copy and a branch of another fiscal code",
         true,
         true,
         true,
         HEAD,
         {copy, OTHERCF},
         "001+ 010- 004+",
         "spuntate le righe \"solo nella copia\"; il quadro SX della copia non sommato dove e' "
         "contato quello dell'originale",
         {"001:B:690.23", "001:C:300", "001:C:310"},
         {"001:50.25"},
         500.25},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *t : {"FRONTESPIZIO", "CARICATIDAFILE", "QUADROSX", "QUADROST",
                              "QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
            exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(t)));
        asked.clear();
        cover(HEAD);
        cover(copy);
        if (c.recorded)
            txtest::markCopy(database, copy.codazi, copy.cfd);
        if (c.rows) {
            certification(HEAD.codazi, HEAD.cfd, HEAD.cfd, payeeB, 690.23);
            certification(copy.codazi, copy.cfd, copy.cfd, payeeB, 690);
            line(HEAD.codazi, HEAD.cfd, HEAD.cfd, QStringLiteral("012006"), 50.25);
            line(copy.codazi, copy.cfd, copy.cfd, QStringLiteral("012006"), 50);
        }
        if (c.merger) {
            cover(OTHERCF);
            certification(copy.codazi, copy.cfd, copy.cfd, payeeC, 300);
            certification(OTHERCF.codazi, OTHERCF.cfd, OTHERCF.cfd, payeeC, 310);
        }
        sxRow(HEAD, QStringLiteral("004"), 500.25);
        sxRow(copy, QStringLiteral("004"), 500);

        const MergeOutcome outcome =
            mergeBranches(database, c.absorbing, c.branches, totals, answering(Pick::Opened));
        ASSERT_TRUE(outcome.done);
        ASSERT_EQ(asked.size(), 1);
        const rowchoice::Choice &opened = asked[0];
        EXPECT_TRUE(opened.sx.shown);
        EXPECT_EQ(sxTicks(opened.sx), QLatin1String(c.sxTicks));
        EXPECT_EQ(opened.groups.isEmpty(), !c.rows);
        const QString words = rowchoice::windowWords(opened).join(u'\n');
        EXPECT_TRUE(words.contains(QLatin1String(c.words))) << words.toStdString();
        EXPECT_EQ(words.contains(QLatin1String("restano le une e le altre")), !c.recorded)
            << words.toStdString();
        // The copy's section ST line is its original's payment read back from the file: the
        // window never asks to keep both as two payments; two companies' lines may be two.
        EXPECT_EQ(words.contains(QLatin1String("due versamenti veri")), c.rows && !c.recorded)
            << words.toStdString();

        QStringList employees;
        db::Recordset rs = database.openQuery(
            QStringLiteral("SELECT CODAZI, CFP, LDIP1_1 FROM QUADROLDIP1 ORDER BY CODAZI, CFP, "
                           "LDIP1_1"));
        for (; !rs.eof(); rs.moveNext())
            employees << rs.text(QStringLiteral("CODAZI")) + u':' +
                             rs.text(QStringLiteral("CFP")).left(1) + u':' +
                             QString::number(rs.value(QStringLiteral("LDIP1_1")).toDouble());
        rs.close();
        EXPECT_EQ(employees, c.employees);
        for (const char *t : {"QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
            EXPECT_EQ(
                scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t))).toInt(),
                c.employees.size())
                << t;
        EXPECT_EQ(amountsByCompany(QStringLiteral("QUADROST"), QStringLiteral("ST_2")), c.lines);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM QUADROSX")).toInt(), 1);
        EXPECT_DOUBLE_EQ(sx(c.absorbing, QStringLiteral("004"), QStringLiteral("SX_2")), c.sx);
        EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(CODAZI) FROM FRONTESPIZIO WHERE "
                                        "CFD = ?"),
                         {HEAD.cfd})
                      .toString(),
                  c.absorbing.codazi);
    }
}

// BETA's file reloaded beside BETA (004) as a copy (009), the copy merged into ALFA (001): the
// copy's rows become ALFA's own, which BETA's code certified for the original too. The original's
// rows of the same payee and period are shown beside the copy's, and Conferma as the window opens
// leaves them once, the original's; every row kept leaves both, as two companies. The copy's
// section SX, the original's amounts, is not added into ALFA's as the window opens (ALFA has
// none), and is where the clerk chooses the sum.
TEST_F(MergeMeetings, ACopyMergedIntoAnotherDeclarationMeetsItsOriginal)
{
    const CompanyKey copy{QStringLiteral("009"), OTHERCF.cfd};
    const struct
    {
        const char *what;
        Pick pick;
        QStringList employees, lines; // "company:income", "company:amount"
        double sx;                    // row 004 of ALFA's section SX afterwards
    } cases[] = {
        {"Conferma as the window opens", Pick::Opened, {"004:690.23"}, {"004:50.25"}, 0},
        {"every row kept", Pick::All, {"001:690", "004:690.23"}, {"001:50", "004:50.25"}, 500},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        emptyOffice();
        cover(HEAD);
        cover(OTHERCF);
        cover(copy);
        txtest::markCopy(database, copy.codazi, copy.cfd);
        certification(OTHERCF.codazi, OTHERCF.cfd, OTHERCF.cfd, payeeB, 690.23);
        certification(copy.codazi, copy.cfd, copy.cfd, payeeB, 690);
        line(OTHERCF.codazi, OTHERCF.cfd, OTHERCF.cfd, QStringLiteral("012006"), 50.25);
        line(copy.codazi, copy.cfd, copy.cfd, QStringLiteral("012006"), 50);
        sxRow(OTHERCF, QStringLiteral("004"), 500.25);
        sxRow(copy, QStringLiteral("004"), 500);

        const MergeOutcome outcome =
            mergeBranches(database, HEAD, {copy}, totals, answering(c.pick));
        ASSERT_TRUE(outcome.done);
        ASSERT_EQ(asked.size(), 1);
        const rowchoice::Choice &opened = asked[0];
        ASSERT_EQ(opened.groups.size(), 2);
        for (const rowchoice::Group &g : opened.groups) {
            ASSERT_EQ(g.rows.size(), 2);
            EXPECT_EQ(g.rows[0].declaration, OTHERCF.codazi);
            EXPECT_TRUE(g.rows[0].copy.isEmpty());
            EXPECT_EQ(g.rows[1].copy, copy.codazi);
            EXPECT_EQ(g.rows[1].filedIn, HEAD.codazi);
            // As the window opens: the original's kept, the copy's not.
            EXPECT_TRUE(g.rows[0].stays);
            EXPECT_FALSE(g.rows[1].stays);
        }
        ASSERT_TRUE(opened.sx.shown);
        EXPECT_EQ(sxTicks(opened.sx), QStringLiteral("001+ 009-"));
        const QString words = rowchoice::windowWords(opened).join(u'\n');
        EXPECT_TRUE(words.contains(QLatin1String("senza spunta dove l'originale ha la chiave")) &&
                    words.contains(QLatin1String("il quadro SX della copia non sommato")))
            << words.toStdString();
        // The original's rows are another declaration's, deleted there if unticked; its section
        // ST line and the copy's are one payment.
        EXPECT_TRUE(words.contains(QLatin1String("Una riga \"dich. ...\" e' della dichiarazione "
                                                 "indicata")))
            << words.toStdString();
        EXPECT_FALSE(words.contains(QLatin1String("due versamenti veri"))) << words.toStdString();

        EXPECT_DOUBLE_EQ(sx(HEAD, QStringLiteral("004"), QStringLiteral("SX_2")), c.sx);
        EXPECT_DOUBLE_EQ(sx(OTHERCF, QStringLiteral("004"), QStringLiteral("SX_2")), 500.25);
        EXPECT_EQ(amountsByCompany(QStringLiteral("QUADROLDIP1"), QStringLiteral("LDIP1_1")),
                  c.employees);
        EXPECT_EQ(amountsByCompany(QStringLiteral("QUADROST"), QStringLiteral("ST_2")), c.lines);
        EXPECT_EQ(count(QStringLiteral("FRONTESPIZIO"), copy.codazi), 0);
    }
}

// The same copy presenting, as BETA does, an agent of ALFA's fiscal code (the reload registered
// it anew as 015; BETA presents it as 014): merged into ALFA, the agent's rows stay certified by
// ALFA's code, as the original's are, and the file of every declaration would carry the payee and
// the period twice under it. The original's agent's rows are shown beside the copy's, unticked as
// the window opens; every row kept leaves both.
TEST_F(MergeMeetings, ACopysAgentMergedIntoTheDeclarationOfItsCodeMeetsTheOriginalsAgent)
{
    const CompanyKey copy{QStringLiteral("009"), OTHERCF.cfd};
    const struct
    {
        const char *what;
        Pick pick;
        QStringList employees, lines; // "company:income", "company:amount"
    } cases[] = {
        {"Conferma as the window opens", Pick::Opened, {"014:690.23"}, {"014:50.25"}},
        {"every row kept", Pick::All, {"014:690.23", "015:690"}, {"014:50.25", "015:50"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        emptyOffice();
        cover(HEAD);
        cover(OTHERCF);
        cover(copy);
        txtest::markCopy(database, copy.codazi, copy.cfd);
        agent(QStringLiteral("014"), HEAD.cfd, OTHERCF.codazi);
        agent(QStringLiteral("015"), HEAD.cfd, copy.codazi);
        certification(QStringLiteral("014"), OTHERCF.cfd, HEAD.cfd, payeeB, 690.23);
        certification(QStringLiteral("015"), copy.cfd, HEAD.cfd, payeeB, 690);
        line(QStringLiteral("014"), OTHERCF.cfd, HEAD.cfd, QStringLiteral("012006"), 50.25);
        line(QStringLiteral("015"), copy.cfd, HEAD.cfd, QStringLiteral("012006"), 50);

        const MergeOutcome outcome =
            mergeBranches(database, HEAD, {copy}, totals, answering(c.pick));
        ASSERT_TRUE(outcome.done);
        ASSERT_EQ(asked.size(), 1);
        const rowchoice::Choice &opened = asked[0];
        ASSERT_EQ(opened.groups.size(), 2);
        for (const rowchoice::Group &g : opened.groups) {
            ASSERT_EQ(g.rows.size(), 2);
            EXPECT_EQ(g.rows[0].codazi, QStringLiteral("014"));
            EXPECT_EQ(g.rows[0].declaration, OTHERCF.codazi);
            EXPECT_TRUE(g.rows[0].copy.isEmpty());
            EXPECT_EQ(g.rows[1].codazi, QStringLiteral("015"));
            EXPECT_EQ(g.rows[1].copy, copy.codazi);
            EXPECT_TRUE(g.rows[0].stays);
            EXPECT_FALSE(g.rows[1].stays);
        }

        QStringList employees, lines;
        db::Recordset rs = database.openQuery(
            QStringLiteral("SELECT CODAZI, LDIP1_1 FROM QUADROLDIP1 ORDER BY CODAZI, LDIP1_1"));
        for (; !rs.eof(); rs.moveNext())
            employees << rs.text(QStringLiteral("CODAZI")) + u':' +
                             QString::number(rs.value(QStringLiteral("LDIP1_1")).toDouble());
        rs.close();
        db::Recordset st = database.openQuery(
            QStringLiteral("SELECT CODAZI, ST_2 FROM QUADROST ORDER BY CODAZI, ST_2"));
        for (; !st.eof(); st.moveNext())
            lines << st.text(QStringLiteral("CODAZI")) + u':' +
                         QString::number(st.value(QStringLiteral("ST_2")).toDouble());
        st.close();
        EXPECT_EQ(employees, c.employees);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(count(QStringLiteral("FRONTESPIZIO"), copy.codazi), 0);
    }
}

// A declaration the reload recorded as loaded beside another of its fiscal code is named as the
// file's in the choice, its record going with its cover page; any other is a branch, also in a
// year database that lacks the record's table.
TEST_F(MergeMeetings, ACopyTheReloadRecordedIsNamedAsLoadedFromTheFile)
{
    const CompanyKey copy{QStringLiteral("010"), HEAD.cfd};
    const struct
    {
        bool recorded, tableGone;
        QString who;
    } cases[] = {
        {true, false, QStringLiteral("ditta 010 (caricata dal file)")},
        {false, false, QStringLiteral("filiale 010")},
        // A year database of before the record: the reload records nothing there.
        {true, true, QStringLiteral("filiale 010")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.who.toStdString() + (c.tableGone ? " (no table)" : ""));
        exec(QStringLiteral("DELETE FROM FRONTESPIZIO"));
        exec(QStringLiteral("DELETE FROM QUADROLDIP1"));
        exec(QStringLiteral("DELETE FROM QUADROSX"));
        asked.clear();
        if (c.tableGone)
            exec(QStringLiteral("DROP TABLE IF EXISTS CARICATIDAFILE"));
        cover(HEAD);
        cover(copy);
        certification(HEAD.codazi, HEAD.cfd, HEAD.cfd, payeeB, 690.23);
        certification(copy.codazi, copy.cfd, copy.cfd, payeeB, 690);
        sxRow(HEAD, QStringLiteral("004"), 500);
        sxRow(copy, QStringLiteral("004"), 500);
        if (c.recorded)
            txtest::markCopy(database, copy.codazi, copy.cfd);
        mergeBranches(database, HEAD, {copy}, totals, answering(Pick::Existing));
        ASSERT_EQ(asked.size(), 1);
        ASSERT_EQ(asked[0].groups.size(), 1);
        EXPECT_EQ(rowsOf(asked[0].groups[0]),
                  (QStringList{QStringLiteral("ditta 001: reddito 690,23, ritenute 0,00"),
                               c.who + QStringLiteral(": reddito 690,00, ritenute 0,00")}));
        ASSERT_EQ(asked[0].sx.lines.size(), 2);
        EXPECT_EQ(asked[0].sx.lines[1].who, c.who);
        EXPECT_FALSE(loadedcopy::marked(database, copy.codazi, copy.cfd));
    }
}

// A copy the reload recorded that absorbs its original holds the original's rows: the record goes
// with the merge. A copy takes in no other declaration while its original stands, a copy or not:
// the merge is refused, as a merge stopped or failing, and leaves the records as they were.
TEST_F(MergeMeetings, ACopyAbsorbingADeclarationThatIsNoCopyIsRecordedNoMore)
{
    const CompanyKey copy{QStringLiteral("010"), HEAD.cfd};
    const CompanyKey second{QStringLiteral("011"), HEAD.cfd};
    const CompanyKey otherCopy{QStringLiteral("012"), OTHERCF.cfd};
    const struct
    {
        const char *what;
        QList<CompanyKey> branches;
        Pick pick;
        bool failing, recorded;
    } cases[] = {
        {"its original, the original's rows kept", {HEAD}, Pick::New, false, false},
        {"its original, every row kept", {HEAD}, Pick::All, false, false},
        {"another copy of its fiscal code, refused", {second}, Pick::All, true, true},
        {"a copy of another fiscal code, refused", {otherCopy}, Pick::All, true, true},
        {"another copy and its original, refused", {HEAD, second}, Pick::All, true, true},
        {"a declaration of another fiscal code, refused", {OTHERCF}, Pick::All, true, true},
        {"its original, Annulla", {HEAD}, Pick::Stop, false, true},
        {"its original, failing", {HEAD}, Pick::All, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("DROP TRIGGER IF EXISTS fault"));
        for (const char *t : {"FRONTESPIZIO", "CARICATIDAFILE", "QUADROLDIP1", "QUADROLDIP2",
                              "QUADROLDIP3", "QUADROLDIP4"})
            exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(t)));
        asked.clear();
        for (const CompanyKey &k : {HEAD, copy, second, OTHERCF, otherCopy}) {
            cover(k);
            certification(k.codazi, k.cfd, k.cfd, payeeB, 100);
        }
        for (const CompanyKey &k : {copy, second, otherCopy})
            loadedcopy::mark(database, k.codazi, k.cfd,
                             k.cfd == HEAD.cfd ? HEAD.codazi : OTHERCF.codazi);
        if (c.failing)
            exec(QStringLiteral("CREATE TRIGGER fault BEFORE DELETE ON FRONTESPIZIO WHEN "
                                "OLD.CODAZI = '001' BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
        try {
            const MergeOutcome outcome =
                mergeBranches(database, copy, c.branches, totals, answering(c.pick));
            EXPECT_FALSE(c.failing);
            EXPECT_EQ(outcome.done, c.pick != Pick::Stop);
        } catch (const std::exception &) {
            EXPECT_TRUE(c.failing);
        }
        EXPECT_EQ(loadedcopy::marked(database, copy.codazi, copy.cfd), c.recorded);
        for (const CompanyKey &b : c.branches)
            EXPECT_EQ(loadedcopy::marked(database, b.codazi, b.cfd),
                      (c.failing || c.pick == Pick::Stop) && b.codazi != HEAD.codazi &&
                          b.codazi != OTHERCF.codazi)
                << b.codazi.toStdString();
    }
    exec(QStringLiteral("DROP TRIGGER IF EXISTS fault"));
}

// Copy 010 chosen to absorb its original 001, the original's rows kept as the window advises:
// 010 holds 001's rows. At the next merge into 010 those rows read as 010's own, and no words
// advise dropping them as a copy's.
TEST_F(MergeMeetings, TheNextMergeIntoACopyThatAbsorbedItsOriginalNamesItsRowsAsItsOwn)
{
    const CompanyKey copy{QStringLiteral("010"), HEAD.cfd};
    cover(HEAD);
    cover(copy);
    cover(OTHERCF);
    txtest::markCopy(database, copy.codazi, copy.cfd);
    certification(HEAD.codazi, HEAD.cfd, HEAD.cfd, payeeB, 690.23);
    certification(copy.codazi, copy.cfd, copy.cfd, payeeB, 690);
    ASSERT_TRUE(mergeBranches(database, copy, {HEAD}, totals, answering(Pick::New)).done);
    ASSERT_EQ(incomes(HEAD.cfd), QStringList{QStringLiteral("010:690.23")});

    certification(OTHERCF.codazi, OTHERCF.cfd, OTHERCF.cfd, payeeB, 100);
    ASSERT_TRUE(mergeBranches(database, copy, {OTHERCF}, totals, answering(Pick::All)).done);
    ASSERT_EQ(asked.size(), 2);
    ASSERT_EQ(asked[1].groups.size(), 1);
    EXPECT_EQ(rowsOf(asked[1].groups[0]),
              (QStringList{QStringLiteral("ditta 010: reddito 690,23, ritenute 0,00"),
                           QStringLiteral("filiale 004: reddito 100,00, ritenute 0,00")}));
    const QString words = rowchoice::windowWords(asked[1]).join(u'\n');
    EXPECT_FALSE(words.contains(QLatin1String("caricata dal file"))) << words.toStdString();
}

// Section SX added where the absorbing declaration's box is empty, or taken from a first branch
// whose box is empty: the other branch's amount reaches the box, and the closing lines say what
// the clerk chose. Where the box holds a text that is no amount, nothing is added into it, and the
// closing lines say that the existing section stays.
TEST_F(MergeMeetings, TheClosingLinesCallTheBranchesAmountsAddedOnlyWhereTheyWere)
{
    const CompanyKey b2{QStringLiteral("002"), HEAD.cfd};
    const CompanyKey b3{QStringLiteral("003"), HEAD.cfd};
    const struct
    {
        const char *what;
        QVariant held; // SX_2 of row 002 of 001
        const char *ticks;
        QVariant after;
        const char *words;
    } cases[] = {
        {"an empty box, added", QVariant(), "001+", 74.0, "filiale 003: sommato"},
        {"a text that is no amount, added", QStringLiteral("abc"), "001+", QStringLiteral("abc"),
         "filiale 003: non sommato"},
        {"the first branch's empty box taken", 5.0, "001-", 74.0, "ditta 001: sostituito"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *t : {"FRONTESPIZIO", "QUADROSX", "QUADROLDIP1", "QUADROLDIP2",
                              "QUADROLDIP3", "QUADROLDIP4"})
            exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(t)));
        asked.clear();
        for (const CompanyKey &k : {HEAD, b2, b3}) {
            cover(k);
            certification(k.codazi, k.cfd, k.cfd, payeeB, 100);
        }
        fullSx(HEAD, 50);
        exec(QStringLiteral("UPDATE QUADROSX SET SX_2 = ? WHERE CODAZI = ? AND SEQ = '002'"),
             {c.held, HEAD.codazi});
        sxRow(b2, QStringLiteral("002"), QVariant());
        sxRow(b3, QStringLiteral("002"), 74.0);
        const MergeOutcome outcome = mergeBranches(
            database, HEAD, {b2, b3}, totals,
            ticking([&c](rowchoice::Choice &ch) { setSx(ch, QLatin1String(c.ticks)); }));
        ASSERT_TRUE(outcome.done);
        ASSERT_EQ(asked.size(), 1);
        ASSERT_EQ(asked[0].sx.lines.size(), 3);
        EXPECT_TRUE(asked[0].sx.lines[1].figures.isEmpty());
        EXPECT_EQ(asked[0].sx.lines[2].figures, QStringList{QStringLiteral("rigo 002 74,00")});
        const QVariant after =
            scalar(QStringLiteral("SELECT SX_2 FROM QUADROSX WHERE CODAZI = ? AND SEQ = '002'"),
                   {HEAD.codazi});
        EXPECT_EQ(after.toString(), c.after.toString());
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT COUNT(*) FROM QUADROSX WHERE CODAZI <> ?"), {HEAD.codazi})
                .toInt(),
            0);
        const QString report = mergeReport(outcome);
        EXPECT_TRUE(report.contains(QLatin1String(c.words))) << report.toStdString();
    }
}

// Another program changes the rows while the clerk chooses: the choice is applied to nothing,
// nothing changes, and the stop names what happened to each row, one line for one row, the
// database telling by its SEQ where a row that left the choice is now.
TEST_F(MergeMeetings, RowsChangedWhileTheClerkChoosesChangeNothing)
{
    const CompanyKey copy{QStringLiteral("010"), HEAD.cfd};
    // The heading names the code that certifies the rows, the declarant's own too.
    const QString head = QStringLiteral("Lav. dipendente ") + payeeB + QStringLiteral(", dich. ") +
                         HEAD.cfd.trimmed();
    const QString held = head + QStringLiteral(" - ditta 001: reddito 100,00, ritenute 0,00");
    const QString branch = head + QStringLiteral(" - filiale 010: reddito 100,00, ritenute 0,00");
    const QString notAmong = QStringLiteral("non e' piu' tra le righe da scegliere: ");
    const auto everyPart = [this](const QString &sql) {
        for (const char *t : {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
            exec(sql.arg(QLatin1String(t)));
    };
    const struct
    {
        const char *what;
        std::function<void()> meanwhile;
        QStringList changed;
    } cases[] = {
        {"the branch deleted: its row gone, 001's still there and no longer met",
         [&] {
             everyPart(QStringLiteral("DELETE FROM %1 WHERE CODAZI = '010'"));
             exec(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = '010'"));
         },
         {QStringLiteral("non c'e' piu': ") + branch, notAmong + held}},
        {"the branch's rows moved to 005 by a change of its code",
         [&] {
             everyPart(QStringLiteral("UPDATE %1 SET CODAZI = '005' WHERE CODAZI = '010'"));
             exec(QStringLiteral("UPDATE FRONTESPIZIO SET CODAZI = '005' WHERE CODAZI = '010'"));
         },
         {QStringLiteral("spostata alla ditta 005: ") + branch, notAmong + held}},
        {"the branch's income changed",
         [&] { exec(QStringLiteral("UPDATE QUADROLDIP1 SET LDIP1_1 = 150 WHERE CODAZI = '010'")); },
         {QStringLiteral("cambiata: reddito 100,00 ora 150,00 - ") + head +
          QStringLiteral(" - filiale 010")}},
        {"a second certification of B for 001",
         [&] { certification(HEAD.codazi, HEAD.cfd, HEAD.cfd, payeeB, 200); },
         {QStringLiteral("ora tra le righe da scegliere: ") + head +
          QStringLiteral(" - ditta 001: reddito 200,00, ritenute 0,00")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *t :
             {"FRONTESPIZIO", "QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        cover(HEAD);
        cover(copy);
        certification(HEAD.codazi, HEAD.cfd, HEAD.cfd, payeeB, 100);
        certification(copy.codazi, copy.cfd, copy.cfd, payeeB, 100);
        QString during;
        const MergeOutcome outcome =
            mergeBranches(database, HEAD, {copy}, totals, ticking([&](rowchoice::Choice &ch) {
                              ch.untick(rowchoice::Row::Side::Held);
                              c.meanwhile();
                              during = snapshot();
                          }));
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(snapshot(), during);
        EXPECT_EQ(outcome.changed, c.changed);
    }
}

// Another program imports the same rows again while the clerk chooses: each is read again with
// the same figures under a new SEQ. The choice, made by the rows' old places, is applied to
// nothing; the stop counts them, naming none of them as gone or new.
TEST_F(MergeMeetings, RowsWrittenAgainMeanwhileAreCountedNotListedTwice)
{
    const CompanyKey copy{QStringLiteral("010"), HEAD.cfd};
    cover(HEAD);
    cover(copy);
    certification(HEAD.codazi, HEAD.cfd, HEAD.cfd, payeeB, 100);
    certification(copy.codazi, copy.cfd, copy.cfd, payeeB, 100);
    const MergeOutcome outcome = mergeBranches(
        database, HEAD, {copy}, totals, ticking([&](rowchoice::Choice &c) {
            c.untick(rowchoice::Row::Side::Held);
            for (const char *t : {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
                exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
            certification(HEAD.codazi, HEAD.cfd, HEAD.cfd, payeeB, 100);
            certification(copy.codazi, copy.cfd, copy.cfd, payeeB, 100);
        }));
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.changed,
              QStringList{QStringLiteral(
                  "righe scritte di nuovo da un altro programma con gli stessi importi: 2")});
    EXPECT_EQ(count(QStringLiteral("QUADROLDIP1"), HEAD.codazi), 1);
    EXPECT_EQ(count(QStringLiteral("FRONTESPIZIO"), copy.codazi), 1);
}

// Payee B certified by three branches and not by the head office: one key, three branch rows.
// "Restano le esistenti" has no existing row to keep and leaves all three ticked; each stays.
TEST_F(MergeMeetings, ThreeBranchesOfAKeyTheHeadOfficeLacksStayWithTheExistingRowsKept)
{
    const QList<CompanyKey> branches{{QStringLiteral("002"), HEAD.cfd},
                                     {QStringLiteral("003"), HEAD.cfd},
                                     {QStringLiteral("004"), HEAD.cfd}};
    cover(HEAD);
    double income = 1000;
    for (const CompanyKey &b : branches) {
        cover(b);
        certification(b.codazi, b.cfd, b.cfd, payeeB, income);
        income += 1000;
    }
    const MergeOutcome outcome =
        mergeBranches(database, HEAD, branches, totals, answering(Pick::Existing));
    ASSERT_EQ(asked.size(), 1);
    ASSERT_EQ(asked[0].groups.size(), 1);
    EXPECT_EQ(asked[0].groups[0].rows.size(), 3);
    EXPECT_EQ(incomes(HEAD.cfd),
              (QStringList{QStringLiteral("001:1000"), QStringLiteral("001:2000"),
                           QStringLiteral("001:3000")}));
    EXPECT_FALSE(mergeReport(outcome).contains(QLatin1String("non accorpata")));
}

// Section SX as the clerk sets it, the copy of 001 bringing a section of its own: added into
// 001's, 001's kept, or the copy's whole in its place (its boxes too); with two branches taken,
// their sum. 001 certifies B as the copy does, so that the merge asks.
TEST_F(MergeMeetings, SectionSxIsAddedKeptOrTakenAsTheClerkSets)
{
    const CompanyKey copy{QStringLiteral("010"), HEAD.cfd};
    const CompanyKey second{QStringLiteral("011"), HEAD.cfd};
    const struct
    {
        const char *what;
        std::function<void(rowchoice::Choice &)> answer;
        bool twoBranches;
        double row004, row001;
        const char *box; // SX_8 of row 001
        const char *words;
    } cases[] = {
        {"every row kept, the sum", [](rowchoice::Choice &) {}, false, 900, 60, "1",
         "filiale 010: sommato"},
        {"Restano le esistenti",
         [](rowchoice::Choice &c) { c.untick(rowchoice::Row::Side::Brought); }, false, 500, 50, "1",
         "filiale 010: non sommato"},
        {"Restano le nuove", [](rowchoice::Choice &c) { c.untick(rowchoice::Row::Side::Held); },
         false, 400, 10, "0", "ditta 001: sostituito"},
        {"the branches' set by hand, two branches",
         [](rowchoice::Choice &c) { setSx(c, QStringLiteral("001-")); }, true, 700, 13, "0",
         "ditta 001: sostituito"},
        {"one branch of two set by hand",
         [](rowchoice::Choice &c) { setSx(c, QStringLiteral("010-")); }, true, 800, 53, "1",
         "filiale 010: non sommato"},
        {"the existing set by hand, the copy's rows kept",
         [](rowchoice::Choice &c) {
             c.untick(rowchoice::Row::Side::Held);
             setSx(c, QStringLiteral("001+ 010-"));
         },
         false, 500, 50, "1", "filiale 010: non sommato"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *t : {"FRONTESPIZIO", "QUADROSX", "QUADROLDIP1", "QUADROLDIP2",
                              "QUADROLDIP3", "QUADROLDIP4"})
            exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(t)));
        asked.clear();
        cover(HEAD);
        cover(copy);
        fullSx(HEAD, 50);
        fullSx(copy, 10);
        exec(QStringLiteral("UPDATE QUADROSX SET SX_2 = 500 WHERE CODAZI = ? AND SEQ = '004'"),
             {HEAD.codazi});
        exec(QStringLiteral("UPDATE QUADROSX SET SX_2 = 400, SX_8 = '0' WHERE CODAZI = ?"),
             {copy.codazi});
        certification(HEAD.codazi, HEAD.cfd, HEAD.cfd, payeeB, 100);
        certification(copy.codazi, copy.cfd, copy.cfd, payeeB, 100);
        QList<CompanyKey> branches{copy};
        if (c.twoBranches) {
            cover(second);
            fullSx(second, 3);
            exec(QStringLiteral("UPDATE QUADROSX SET SX_2 = 300 WHERE CODAZI = ?"),
                 {second.codazi});
            branches << second;
        }
        const MergeOutcome outcome =
            mergeBranches(database, HEAD, branches, totals, ticking(c.answer));
        ASSERT_TRUE(outcome.done);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].sx.shown);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM QUADROSX")).toInt(), 31)
            << "one section, of 31 rows";
        EXPECT_DOUBLE_EQ(sx(HEAD, QStringLiteral("004"), QStringLiteral("SX_2")), c.row004);
        EXPECT_DOUBLE_EQ(sx(HEAD, QStringLiteral("001"), QStringLiteral("SX_1")), c.row001);
        EXPECT_EQ(scalar(QStringLiteral("SELECT SX_8 FROM QUADROSX WHERE CODAZI = ? AND SEQ = "
                                        "'001'"),
                         {HEAD.codazi})
                      .toString(),
                  QLatin1String(c.box));
        EXPECT_TRUE(mergeReport(outcome).contains(QLatin1String(c.words)))
            << mergeReport(outcome).toStdString();
    }
}

// Sections SX that are partial or whose amounts cancel out keep every amount, in the database
// and in record F. 001 holds 1500,75 in line SX1 on 31 rows. "Restano le nuove" with branch 002
// holding row 001 alone and 003 all 31 rows (150 on row 005): 003's row 005 joins 002's row 001.
// Branch 004 holds -200 in line SX1 and 200 in line SX36: the window shows it, and each way does
// what it says. Branches 002 and 003 whose amounts cancel each other are shown as well.
TEST_F(MergeMeetings, PartialOrCancellingSectionsSxKeepEveryAmount)
{
    const CompanyKey b2{QStringLiteral("002"), HEAD.cfd};
    const CompanyKey b3{QStringLiteral("003"), HEAD.cfd};
    const CompanyKey b4{QStringLiteral("004"), HEAD.cfd};
    using Rows = QMap<QString, QMap<QString, QVariant>>;
    // A section of the rows given, or of all 31 with them.
    const auto section = [this](const CompanyKey &k, const Rows &rows, bool whole) {
        for (int i = 1; i <= 31; ++i) {
            const QString seq = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            if (!whole && !rows.contains(seq))
                continue;
            exec(QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ, SX_8, SX_9, SX_10) "
                                "VALUES (?, ?, ?, '0', '0', '0')"),
                 {k.codazi, k.cfd, seq});
            const QMap<QString, QVariant> fields = rows.value(seq);
            for (auto it = fields.cbegin(); it != fields.cend(); ++it)
                exec(QStringLiteral("UPDATE QUADROSX SET \"%1\" = ? WHERE CODAZI = ? AND SEQ = ?")
                         .arg(it.key()),
                     {it.value(), k.codazi, seq});
        }
    };
    const auto partial = [&] {
        section(b2, {{"001", {{"SX_1", 20.0}}}}, false);
        section(b3, {{"001", {{"SX_1", 30.0}}}, {"005", {{"SX_2", 150.0}}}}, true);
    };
    const auto cancelling = [&] {
        section(b4, {{"001", {{"SX_1", -200.0}, {"SX_13", 200.0}}}}, false);
    };
    const auto eachOther = [&] {
        section(b2, {{"001", {{"SX_1", 100.0}}}}, false);
        section(b3, {{"001", {{"SX_1", -100.0}}}}, false);
    };
    const struct
    {
        const char *what;
        std::function<void()> branchesSx;
        QList<CompanyKey> branches;
        Pick pick;
        int rows;
        QMap<QString, double> after;    // "SEQ SX_n" of 001
        QMap<QString, QString> recordF; // the fields named, trimmed; empty: not written
        const char *words;
    } cases[] = {
        {"a partial first branch taken",
         partial,
         {b2, b3},
         Pick::New,
         31,
         {{"001 SX_1", 50}, {"005 SX_2", 150}},
         {{"SX001001", "50"}, {"SX008001", "150"}},
         "ditta 001: sostituito"},
        {"a cancelling branch, the existing kept",
         cancelling,
         {b4},
         Pick::Existing,
         31,
         {{"001 SX_1", 1500.75}, {"001 SX_13", 0}},
         {{"SX001001", "1500"}, {"SX036001", ""}},
         "non sommato"},
        {"a cancelling branch added",
         cancelling,
         {b4},
         Pick::All,
         31,
         {{"001 SX_1", 1300.75}, {"001 SX_13", 200}},
         {{"SX001001", "1300"}, {"SX036001", "200"}},
         "filiale 004: sommato"},
        {"a cancelling branch taken",
         cancelling,
         {b4},
         Pick::New,
         1,
         {{"001 SX_1", -200}, {"001 SX_13", 200}},
         {},
         "ditta 001: sostituito"},
        {"branches cancelling each other, the existing kept",
         eachOther,
         {b2, b3},
         Pick::Existing,
         31,
         {{"001 SX_1", 1500.75}},
         {{"SX001001", "1500"}},
         "non sommato"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *t : {"FRONTESPIZIO", "QUADROSX", "QUADROLDIP1", "QUADROLDIP2",
                              "QUADROLDIP3", "QUADROLDIP4"})
            exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(t)));
        asked.clear();
        cover(HEAD);
        section(HEAD, {{"001", {{"SX_1", 1500.75}}}}, true);
        certification(HEAD.codazi, HEAD.cfd, HEAD.cfd, payeeB, 100);
        for (const CompanyKey &b : c.branches) {
            cover(b);
            certification(b.codazi, b.cfd, b.cfd, payeeB, 100);
        }
        c.branchesSx();
        const MergeOutcome outcome =
            mergeBranches(database, HEAD, c.branches, totals, answering(c.pick));
        ASSERT_TRUE(outcome.done);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].sx.shown) << "a branch holds amounts";
        EXPECT_EQ(count(QStringLiteral("QUADROSX"), HEAD.codazi), c.rows);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM QUADROSX")).toInt(), c.rows)
            << "the branches' rows are gone";
        for (auto it = c.after.cbegin(); it != c.after.cend(); ++it)
            EXPECT_DOUBLE_EQ(sx(HEAD, it.key().left(3), it.key().mid(4)), it.value())
                << it.key().toStdString();
        const QMap<QString, QString> fields =
            txtest::fieldsOf(txtest::stageSections(HEAD.codazi, HEAD.cfd).sectionSx);
        for (auto it = c.recordF.cbegin(); it != c.recordF.cend(); ++it)
            EXPECT_EQ(fields.value(it.key()).trimmed(), it.value()) << it.key().toStdString();
        EXPECT_TRUE(mergeReport(outcome).contains(QLatin1String(c.words)))
            << mergeReport(outcome).toStdString();
    }
}

// The absorbing declaration's own section is partial (row 001 alone) and the branches' amounts
// are added: the branch brings an amount to a row it lacks, so the section is made up whole and the
// 150 reaches the database and record F.
TEST_F(MergeMeetings, AddedIntoAPartialSectionSxEveryAmountFindsItsRow)
{
    const CompanyKey b2{QStringLiteral("002"), HEAD.cfd};
    cover(HEAD);
    cover(b2);
    certification(HEAD.codazi, HEAD.cfd, HEAD.cfd, payeeB, 100);
    certification(b2.codazi, b2.cfd, b2.cfd, payeeB, 100);
    exec(QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ, SX_1, SX_8, SX_9, SX_10) "
                        "VALUES (?, ?, '001', 1500.75, '0', '0', '0')"),
         {HEAD.codazi, HEAD.cfd});
    for (int i = 1; i <= 31; ++i)
        exec(
            QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ, SX_1, SX_2, SX_8, SX_9, SX_10) "
                           "VALUES (?, ?, ?, ?, ?, '0', '0', '0')"),
            {b2.codazi, b2.cfd, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')),
             i == 1 ? 20.0 : 0.0, i == 5 ? 150.0 : 0.0});
    const MergeOutcome outcome = mergeBranches(database, HEAD, {b2}, totals, answering(Pick::All));
    ASSERT_TRUE(outcome.done);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(sxTicks(asked[0].sx), QStringLiteral("001+ 002+"));
    EXPECT_EQ(count(QStringLiteral("QUADROSX"), HEAD.codazi), 31);
    EXPECT_DOUBLE_EQ(sx(HEAD, QStringLiteral("001"), QStringLiteral("SX_1")), 1520.75);
    EXPECT_DOUBLE_EQ(sx(HEAD, QStringLiteral("005"), QStringLiteral("SX_2")), 150);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SX_8 || SX_9 || SX_10 FROM QUADROSX WHERE SEQ = '005'"))
                  .toString(),
              QStringLiteral("000"));
    const QMap<QString, QString> fields =
        txtest::fieldsOf(txtest::stageSections(HEAD.codazi, HEAD.cfd).sectionSx);
    EXPECT_EQ(fields.value(QStringLiteral("SX001001")).trimmed(), QStringLiteral("1520"));
    EXPECT_EQ(fields.value(QStringLiteral("SX008001")).trimmed(), QStringLiteral("150"));
}

// A copy's agent, registered anew by the reload of the copy under code 011, beside 001's own
// registry row of the same agent (020). The clerk keeps the existing rows: where every row the
// agent brought is left out, its registry row goes with the copy, its payee passing to 020; where
// it brings a row no key of 001 meets, that row moves and the agent stays with it.
TEST_F(MergeMeetings, ACopysAgentWhoseRowsAllWentGoesWhereTheDeclarationHasTheAgent)
{
    const CompanyKey copy{QStringLiteral("010"), HEAD.cfd};
    const QString payeeC = QStringLiteral("CCCCCC70A01H501C");
    for (const bool another : {false, true}) {
        SCOPED_TRACE(another ? "a second payee no row of 001 meets" : "only rows met");
        for (const char *t : {"FRONTESPIZIO", "ANAGSOSTITUTI", "PERCETTORI", "QUADROLDIP1",
                              "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4", "QUADROST"})
            exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(t)));
        asked.clear();
        cover(HEAD);
        cover(copy);
        agent(QStringLiteral("020"), agentCf, HEAD.codazi);
        certification(QStringLiteral("020"), HEAD.cfd, agentCf, payeeB, 3000.50);
        agent(QStringLiteral("011"), agentCf, copy.codazi);
        payee(QStringLiteral("011"), payeeB);
        certification(QStringLiteral("011"), copy.cfd, agentCf, payeeB, 3000);
        if (another)
            certification(QStringLiteral("011"), copy.cfd, agentCf, payeeC, 800);
        const MergeOutcome outcome =
            mergeBranches(database, HEAD, {copy}, totals, answering(Pick::Existing));
        ASSERT_TRUE(outcome.done);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(count(QStringLiteral("ANAGSOSTITUTI"), QStringLiteral("020")), 1);
        EXPECT_EQ(count(QStringLiteral("ANAGSOSTITUTI"), QStringLiteral("011")), another ? 1 : 0);
        EXPECT_EQ(count(QStringLiteral("PERCETTORI"), QStringLiteral("011")), another ? 1 : 0);
        EXPECT_EQ(count(QStringLiteral("PERCETTORI"), QStringLiteral("020")), another ? 0 : 1)
            << "the payee passes to the code that stays";
        EXPECT_EQ(incomes(agentCf), QStringList{QStringLiteral("020:3000.5")});
        EXPECT_EQ(count(QStringLiteral("QUADROLDIP1"), QStringLiteral("011")), another ? 1 : 0);
    }
}

TEST_F(MergeMeetings, NothingMetAsksNothing)
{
    twinCodesOfOneExport();
    exec(QStringLiteral("UPDATE QUADROST SET ST_1 = '032006' WHERE CODAZI = '006'"));
    exec(QStringLiteral("UPDATE QUADROLDIP1 SET CFP = 'CCCCCC70A01H501C' WHERE CODAZI = '006'"));
    const MergeOutcome outcome =
        mergeBranches(database, HEAD, {OTHERCF}, totals, answering(Pick::Stop));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(outcome.stopped());
    EXPECT_EQ(count(QStringLiteral("FRONTESPIZIO"), OTHERCF.codazi), 0);
    EXPECT_TRUE(mergeReport(outcome).isEmpty());
}

// A merger year: the payroll program reports the absorbed company (004) as an agent of the
// absorbing one (001, agent 014 of 004's fiscal code) with the same workers and section ST line,
// and 004 as a declaration of its own too. Merged, 004's own rows become 001's own, certified by
// 004's code until then as 014's are: they meet 014's in the window, every row ticked, and each
// side stays as the clerk leaves it, never both unasked.
TEST_F(MergeMeetings, AMergerYearShowsTheBranchsOwnRowsBesideTheAgentOfItsFiscalCode)
{
    const QString agentCode = QStringLiteral("014");
    const QString freeB = QStringLiteral("FFFFFF70A01H501F");
    const struct
    {
        Pick pick;
        QStringList employees, fees, lines;
    } cases[] = {
        {Pick::All,
         {QStringLiteral("001:001:15000"), QStringLiteral("014:10000000004:15000")},
         {QStringLiteral("001:001:800"), QStringLiteral("014:10000000004:800")},
         {QStringLiteral("001:001:300"), QStringLiteral("014:10000000004:300")}},
        {Pick::Existing,
         {QStringLiteral("014:10000000004:15000")},
         {QStringLiteral("014:10000000004:800")},
         {QStringLiteral("014:10000000004:300")}},
        {Pick::New,
         {QStringLiteral("001:001:15000")},
         {QStringLiteral("001:001:800")},
         {QStringLiteral("001:001:300")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.pick));
        emptyOffice();
        cover(HEAD);
        cover(OTHERCF);
        // 014's code as the payroll program may give it: lower case, a blank before it.
        const QString agentCf = QStringLiteral(" 10000000004");
        agent(agentCode, agentCf, HEAD.codazi);
        certification(agentCode, HEAD.cfd, agentCf, payeeB, 15000);
        fee(agentCode, HEAD.cfd, agentCf, freeB, 800);
        line(agentCode, HEAD.cfd, agentCf, QStringLiteral("022006"), 300);
        certification(OTHERCF.codazi, OTHERCF.cfd, OTHERCF.cfd, payeeB, 15000);
        fee(OTHERCF.codazi, OTHERCF.cfd, OTHERCF.cfd, freeB, 800);
        line(OTHERCF.codazi, OTHERCF.cfd, OTHERCF.cfd, QStringLiteral("022006"), 300);

        const MergeOutcome outcome =
            mergeBranches(database, HEAD, {OTHERCF}, totals, answering(c.pick));
        ASSERT_TRUE(outcome.done);
        ASSERT_EQ(asked.size(), 1);
        ASSERT_EQ(asked[0].groups.size(), 3);
        for (const rowchoice::Group &g : asked[0].groups) {
            QStringList who;
            for (const rowchoice::Row &r : g.rows)
                who << r.who;
            EXPECT_EQ(who,
                      (QStringList{QStringLiteral("ditta 014"), QStringLiteral("filiale 004")}));
            EXPECT_EQ(g.agent.trimmed(), QStringLiteral("10000000004"));
        }
        // Every row under the absorbing declarant, by company code, certifying code and amount.
        EXPECT_EQ(headRows(QStringLiteral("QUADROLDIP1"), QStringLiteral("LDIP1_1")), c.employees);
        EXPECT_EQ(headRows(QStringLiteral("QUADROLAUT"), QStringLiteral("LAUT_4")), c.fees);
        EXPECT_EQ(headRows(QStringLiteral("QUADROST"), QStringLiteral("ST_2")), c.lines);
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT count(*) FROM QUADROLDIP2 WHERE CFD = ?"), {HEAD.cfd})
                .toInt(),
            c.employees.size());
        EXPECT_EQ(count(QStringLiteral("FRONTESPIZIO"), OTHERCF.codazi), 0);
        EXPECT_TRUE(mergeReport(outcome).contains(QLatin1String("ditta 014")));
    }
}

// The merger year where ALFA (001) holds a certification of its own for BETA's worker too (one who
// moved to it after the merger): the group holds rows certified by BETA's code (the agent's and
// BETA's own) and by ALFA's, and its heading names both codes, each a declarant's own ("dich."),
// whatever agent of BETA's code stands beside BETA's own rows.
TEST_F(MergeMeetings, AGroupHoldingTheAbsorbingDeclarantsOwnRowNamesEveryCertifyingCode)
{
    mergerYearWithTheAbsorbingDeclarantsOwnRow();
    const MergeOutcome outcome =
        mergeBranches(database, HEAD, {OTHERCF}, totals, answering(Pick::All));
    ASSERT_TRUE(outcome.done);
    ASSERT_EQ(asked.size(), 1);
    ASSERT_EQ(asked[0].groups.size(), 1);
    const rowchoice::Group &g = asked[0].groups[0];
    EXPECT_EQ(g.agent.trimmed(), QStringLiteral("10000000004"));
    EXPECT_EQ(g.alsoCertifying, QStringList{QStringLiteral("dich. 10000000001")});
    EXPECT_TRUE(g.agentDeclarant);
    EXPECT_TRUE(rowchoice::outcomeLines(asked[0]).value(0).endsWith(
        QStringLiteral("dich. 10000000004, dich. 10000000001")))
        << rowchoice::outcomeLines(asked[0]).join(u'\n').toStdString();
}

// The same group, one declaration kept by "Restano le righe di": the branch's rows of BETA's code
// go for those of ALFA's agent 014 (ALFA's, whatever its company code), or the other way round,
// and ALFA's own certification, of another certifying code, stays whichever is kept.
TEST_F(MergeMeetings, KeepingOneDeclarationLeavesTheAbsorbingDeclarantsOwnRow)
{
    const struct
    {
        const char *keep;
        QStringList employees; // company code, certifying code, income
    } cases[] = {
        {"004", {QStringLiteral("001:001:15000"), QStringLiteral("001:001:9000")}},
        {"001", {QStringLiteral("001:001:9000"), QStringLiteral("014:10000000004:15000")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keep);
        mergerYearWithTheAbsorbingDeclarantsOwnRow();
        exec(QStringLiteral("UPDATE FRONTESPIZIO SET FR_3 = 'BETA SPA' WHERE CODAZI = ?"),
             {OTHERCF.codazi});
        exec(QStringLiteral("UPDATE ANAGSOSTITUTI SET ASOST_1 = 'BETA', ASOST_2 = 'AGENTE'"));
        const MergeOutcome outcome = mergeBranches(
            database, HEAD, {OTHERCF}, totals, ticking([&](rowchoice::Choice &choice) {
                // Each declaration by its code and the name its cover page gives; the agent is
                // offered as its presenter.
                EXPECT_EQ(rowchoice::declarations(choice),
                          (QStringList{QStringLiteral("001"), QStringLiteral("004")}));
                EXPECT_EQ(rowchoice::declarationWords(choice, QStringLiteral("004")),
                          QStringLiteral("dich. 004  BETA SPA"));
                EXPECT_EQ(rowchoice::declarationWords(choice, QStringLiteral("001")),
                          QStringLiteral("dich. 001  NAME"));
                choice.keepDeclaration(QString::fromLatin1(c.keep));
            }));
        ASSERT_TRUE(outcome.done);
        QStringList employees = headRows(QStringLiteral("QUADROLDIP1"), QStringLiteral("LDIP1_1"));
        employees.sort();
        EXPECT_EQ(employees, c.employees);
    }
}

// BETA (004) and ALFA (007) merged into 001 in one run, after ALFA's export presented agent 019 of
// BETA's fiscal code with BETA's worker and section ST line. BETA's own rows become 001's, which
// BETA's code certified as it certifies 019's: they meet in the window as they do when the two are
// merged one at a time, and each stays as the clerk leaves it.
TEST_F(MergeMeetings, TwoBranchesOfOneRunMeetThroughTheCodeThatCertifiesThem)
{
    const CompanyKey alfa{QStringLiteral("007"), QStringLiteral("10000000007     ")};
    const QString agentCode = QStringLiteral("019");
    const struct
    {
        const char *what;
        const char *untickCode; // the company code whose rows the clerk unticks; none: all kept
        const char *keep;       // or the declaration kept by "Restano le righe di"
        QStringList employees, lines;
    } cases[] = {
        {"both kept",
         "",
         "",
         {QStringLiteral("001:15000"), QStringLiteral("019:15000")},
         {QStringLiteral("001:022006:300"), QStringLiteral("019:022006:300")}},
        {"019's unticked",
         "019",
         "",
         {QStringLiteral("001:15000")},
         {QStringLiteral("001:022006:300")}},
        {"BETA's unticked",
         "004",
         "",
         {QStringLiteral("019:15000")},
         {QStringLiteral("019:022006:300")}},
        // Both branches are brought: no side tells them apart, one press does.
        {"BETA's declaration kept",
         "",
         "004",
         {QStringLiteral("001:15000")},
         {QStringLiteral("001:022006:300")}},
        {"ALFA's declaration kept",
         "",
         "007",
         {QStringLiteral("019:15000")},
         {QStringLiteral("019:022006:300")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        emptyOffice();
        cover(HEAD);
        cover(OTHERCF);
        cover(alfa);
        agent(agentCode, OTHERCF.cfd, alfa.codazi);
        certification(agentCode, alfa.cfd, OTHERCF.cfd, payeeB, 15000);
        line(agentCode, alfa.cfd, OTHERCF.cfd, QStringLiteral("022006"), 300);
        certification(OTHERCF.codazi, OTHERCF.cfd, OTHERCF.cfd, payeeB, 15000);
        line(OTHERCF.codazi, OTHERCF.cfd, OTHERCF.cfd, QStringLiteral("022006"), 300);

        const MergeOutcome outcome = mergeBranches(
            database, HEAD, {OTHERCF, alfa}, totals, ticking([&](rowchoice::Choice &choice) {
                if (*c.keep) {
                    EXPECT_TRUE(rowchoice::declarations(choice).contains(QLatin1String(c.keep)));
                    choice.keepDeclaration(QString::fromLatin1(c.keep));
                }
                for (rowchoice::Group &g : choice.groups)
                    for (rowchoice::Row &r : g.rows)
                        if (r.codazi == QLatin1String(c.untickCode))
                            r.stays = false;
            }));
        ASSERT_TRUE(outcome.done);
        ASSERT_EQ(asked.size(), 1);
        ASSERT_EQ(asked[0].groups.size(), 2);
        for (const rowchoice::Group &g : asked[0].groups) {
            QStringList codes;
            for (const rowchoice::Row &r : g.rows)
                codes << r.codazi;
            codes.sort();
            EXPECT_EQ(codes, (QStringList{OTHERCF.codazi, agentCode}));
        }
        // Every certification and line under the absorbing declarant, by company code.
        QStringList employees;
        db::Recordset rs = database.openQuery(
            QStringLiteral("SELECT CODAZI, LDIP1_1 FROM QUADROLDIP1 WHERE CFD = ? ORDER BY CODAZI"),
            {HEAD.cfd});
        for (; !rs.eof(); rs.moveNext())
            employees << rs.text(QStringLiteral("CODAZI")) + u':' +
                             QString::number(rs.value(QStringLiteral("LDIP1_1")).toDouble());
        rs.close();
        EXPECT_EQ(employees, c.employees);
        QStringList lines = stLines(HEAD.cfd) + stLines(OTHERCF.cfd);
        lines.sort();
        EXPECT_EQ(lines, c.lines);
    }
}

// While the row choice is open, another program gives the absorbing declaration another fiscal
// code, or deletes the branch's cover page, leaving every row where it was. Conferma then changes
// nothing and names the declaration no longer as listed: the branch's rows never land under a
// code no cover page has.
TEST_F(MergeMeetings, AMergeWhoseDeclarationChangedWhileTheClerkChoseChangesNothing)
{
    const struct
    {
        const char *what, *sql, *named;
    } cases[] = {
        {"the absorbing declaration given another code",
         "UPDATE FRONTESPIZIO SET CFD = '19999999999     ' WHERE CODAZI = '001'",
         "La dichiarazione 001 c.f. 10000000001 non e' piu' in archivio"},
        {"the branch's cover page deleted", "DELETE FROM FRONTESPIZIO WHERE CODAZI = '004'",
         "La dichiarazione 004 c.f. 10000000004 non e' piu' in archivio"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        emptyOffice();
        cover(HEAD);
        cover(OTHERCF);
        certification(HEAD.codazi, HEAD.cfd, HEAD.cfd, payeeB, 100);
        certification(OTHERCF.codazi, OTHERCF.cfd, OTHERCF.cfd, payeeB, 200);
        const auto rows = [this] {
            return scalar(QStringLiteral("SELECT GROUP_CONCAT(CODAZI || '/' || CFD || '/' || CFS) "
                                         "FROM QUADROLDIP1"))
                .toString();
        };
        QString before;
        const MergeOutcome outcome =
            mergeBranches(database, HEAD, {OTHERCF}, totals, ticking([&](rowchoice::Choice &) {
                              exec(QString::fromLatin1(c.sql));
                              before = rows();
                          }));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_FALSE(outcome.done);
        ASSERT_EQ(outcome.changed.size(), 1);
        EXPECT_TRUE(outcome.changed[0].startsWith(QLatin1String(c.named)))
            << outcome.changed[0].toStdString();
        EXPECT_EQ(rows(), before) << "no row moved";
    }
}

// A copy the reload made holds the section SX of its original. Where none of its rows meets one
// of the original's, the window still opens on section SX alone, whichever side holds amounts,
// so that the original's is not added into itself unasked, and opens keeping the original's; the
// closing box says what became of it. A branch that is no copy adds its section as before,
// unasked.
TEST_F(MergeMeetings, ACopysSectionSxIsShownWhereNoRowMeets)
{
    const CompanyKey copy{QStringLiteral("010"), HEAD.cfd};
    const struct
    {
        bool marked, heldSx, copySx;
        Pick pick;
        bool asks;
        double after;
        const char *report;
    } cases[] = {
        {true, true, true, Pick::Existing, true, 778, "non sommato"},
        {true, true, true, Pick::All, true, 1556, ": sommato"},
        {true, true, true, Pick::Opened, true, 778, "non sommato"},
        {true, true, true, Pick::New, true, 778, "sostituito"},
        {true, false, true, Pick::All, true, 778, ": sommato"},
        {true, true, false, Pick::Existing, true, 778, "non sommato"},
        {true, false, false, Pick::Stop, false, 0, ""},
        {false, true, true, Pick::Stop, false, 1556, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4")
                         .arg(c.marked)
                         .arg(c.heldSx)
                         .arg(c.copySx)
                         .arg(int(c.pick))
                         .toStdString());
        exec(QStringLiteral("DELETE FROM FRONTESPIZIO"));
        exec(QStringLiteral("DELETE FROM QUADROSX"));
        asked.clear();
        cover(HEAD);
        cover(copy);
        if (c.heldSx)
            sxRow(HEAD, QStringLiteral("004"), 778);
        if (c.copySx)
            sxRow(copy, QStringLiteral("004"), 778);
        if (c.marked)
            txtest::markCopy(database, copy.codazi, copy.cfd);
        const MergeOutcome outcome =
            mergeBranches(database, HEAD, {copy}, totals, answering(c.pick));
        EXPECT_TRUE(outcome.done);
        ASSERT_EQ(asked.size(), c.asks ? 1 : 0);
        if (c.asks) {
            EXPECT_TRUE(asked[0].groups.isEmpty());
            EXPECT_TRUE(asked[0].sx.shown);
            EXPECT_TRUE(mergeReport(outcome).contains(QLatin1String(c.report)))
                << mergeReport(outcome).toStdString();
            EXPECT_TRUE(mergeReport(outcome).startsWith(QLatin1String("Quadro SX")))
                << mergeReport(outcome).toStdString();
        }
        EXPECT_DOUBLE_EQ(sx(HEAD, QStringLiteral("004"), QStringLiteral("SX_2")), c.after);
    }
}

// A copy of the branch (009) left beside it holds the fee of the branch's agent 018 of the
// branch's own code as its own. Merged, 018's rows come under the absorbing declaration, which a
// file writes beside 009: the fee would be carried twice under the branch's code, so 009's row is
// shown beside 018's, and stays or goes as the clerk says, 009's counters following. 009 stands
// outside the merge: as the window opens its row stays ticked (the telematic run leaves a copy
// out while its original stands). The branch's own rows, filed under the absorbing code from now
// on, do not meet it.
TEST_F(MergeMeetings, AnAgentsRowsMergedMeetAnotherDeclarationOfItsCode)
{
    const CompanyKey branch{QStringLiteral("002"), QStringLiteral("10000000002     ")};
    const CompanyKey copy{QStringLiteral("009"), branch.cfd};
    const QString freeB = QStringLiteral("FFFFFF70A01H501F");
    const struct
    {
        Pick pick;
        QStringList fees;
        int copyCounter;
    } cases[] = {
        {Pick::All, {QStringLiteral("009:1302"), QStringLiteral("018:1302")}, 7},
        // The copy stands outside the merge: its row is never unticked by it.
        {Pick::Opened, {QStringLiteral("009:1302"), QStringLiteral("018:1302")}, 7},
        {Pick::Existing, {QStringLiteral("009:1302")}, 1},
        {Pick::New, {QStringLiteral("018:1302")}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.pick));
        for (const char *t : {"FRONTESPIZIO", "ANAGSOSTITUTI", "QUADROLAUT", "CARICATIDAFILE"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        asked.clear();
        cover(HEAD);
        cover(branch);
        cover(copy);
        txtest::markCopy(database, copy.codazi, copy.cfd);
        agent(QStringLiteral("018"), branch.cfd, branch.codazi);
        fee(QStringLiteral("018"), branch.cfd, branch.cfd, freeB, 1302);
        fee(branch.codazi, branch.cfd, branch.cfd, freeB, 202);
        fee(copy.codazi, copy.cfd, copy.cfd, freeB, 1302);
        const MergeOutcome outcome =
            mergeBranches(database, HEAD, {branch}, totals, answering(c.pick));
        ASSERT_TRUE(outcome.done);
        ASSERT_EQ(asked.size(), 1);
        ASSERT_EQ(asked[0].groups.size(), 1);
        EXPECT_EQ(rowsOf(asked[0].groups[0]),
                  (QStringList{QStringLiteral("ditta 009 (caricata dal file): lordo 1302,00"),
                               QStringLiteral("filiale 002 ditta 018: lordo 1302,00")}));
        EXPECT_EQ(feesWhere(QStringLiteral("CFS = ? AND LAUT_4 > 1000"), {branch.cfd}), c.fees);
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT FR_44 FROM FRONTESPIZIO WHERE CODAZI = '009'")).toInt(),
            c.copyCounter);
    }
}

// Branch 002 presents agent 012; declaration 003, of another code, presents agent 013 bearing
// 012's fiscal code, with a fee of the same payee. Merged, 012's fee comes under the absorbing
// declaration, which a file writes beside 003: the fee would be carried twice under one code, so
// 003's row is shown beside 012's and stays or goes as the clerk says.
TEST_F(MergeMeetings, AnAgentsRowsMergedMeetAnotherAgentOfItsCodeAnotherDeclarationPresents)
{
    const CompanyKey branch{QStringLiteral("002"), QStringLiteral("10000000002     ")};
    const CompanyKey other{QStringLiteral("003"), QStringLiteral("10000000003     ")};
    const QString agentCode = QStringLiteral("20000000012     ");
    const QString payee = QStringLiteral("FFFFFF70A01H501F");
    const struct
    {
        Pick pick;
        QStringList fees;
    } cases[] = {
        {Pick::All, {QStringLiteral("012:700"), QStringLiteral("013:600")}},
        {Pick::New, {QStringLiteral("012:700")}},
        {Pick::Existing, {QStringLiteral("013:600")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.pick));
        for (const char *t : {"FRONTESPIZIO", "ANAGSOSTITUTI", "QUADROLAUT", "CARICATIDAFILE"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        asked.clear();
        cover(HEAD);
        cover(branch);
        cover(other);
        agent(QStringLiteral("012"), agentCode, branch.codazi);
        agent(QStringLiteral("013"), agentCode, other.codazi);
        fee(QStringLiteral("012"), branch.cfd, agentCode, payee, 700);
        fee(QStringLiteral("013"), other.cfd, agentCode, payee, 600);
        const MergeOutcome outcome =
            mergeBranches(database, HEAD, {branch}, totals, answering(c.pick));
        ASSERT_TRUE(outcome.done);
        ASSERT_EQ(asked.size(), 1);
        ASSERT_EQ(asked[0].groups.size(), 1);
        EXPECT_EQ(rowsOf(asked[0].groups[0]),
                  (QStringList{QStringLiteral("ditta 013, dich. 003: lordo 600,00"),
                               QStringLiteral("filiale 002 ditta 012: lordo 700,00")}));
        EXPECT_EQ(feesWhere(QStringLiteral("1 = 1"), {}), c.fees);
    }
}

} // namespace

namespace {

// Each declaration's section SX is a line of the choice, ticked as its rows are: whatever the mix
// of branches in one run, Conferma as the window opens adds every real branch's section once and
// leaves out a reloaded copy's, whose amounts are its original's, counted where the original is.
TEST_F(MergeMeetings, SectionSxIsCountedDeclarationByDeclarationWhateverTheMixOfTheRun)
{
    const CompanyKey headBranch{QStringLiteral("005"), HEAD.cfd};
    const CompanyKey copyOfHead{QStringLiteral("010"), HEAD.cfd};
    const CompanyKey third{QStringLiteral("006"), QStringLiteral("10000000006     ")};
    const CompanyKey copyOfThird{QStringLiteral("011"), third.cfd};
    const CompanyKey copyOfOther{QStringLiteral("012"), OTHERCF.cfd};
    const struct
    {
        const char *what;
        QList<CompanyKey> covers, copies; // the copies recorded after the covers
        QList<CompanyKey> branches;
        const char *opened; // section SX's ticks as the window opens
        double after;       // row 004 of 001's section afterwards
    } cases[] = {
        {"a real branch and a copy of the head office",
         {HEAD, headBranch, copyOfHead},
         {copyOfHead},
         {headBranch, copyOfHead},
         "001+ 005+ 010-",
         501 + 505},
        {"a real branch and a copy of a declaration standing elsewhere",
         {HEAD, OTHERCF, third, copyOfThird},
         {copyOfThird},
         {OTHERCF, copyOfThird},
         "001+ 004+ 011-",
         501 + 504},
        {"a copy and its original together, the copy first",
         {HEAD, OTHERCF, copyOfOther},
         {copyOfOther},
         {copyOfOther, OTHERCF},
         "001+ 012- 004+",
         501 + 504},
        {"a copy and its original together, the original first",
         {HEAD, OTHERCF, copyOfOther},
         {copyOfOther},
         {OTHERCF, copyOfOther},
         "001+ 004+ 012-",
         501 + 504},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        emptyOffice();
        for (const CompanyKey &k : c.covers) {
            cover(k);
            // Each section SX of its own: 500 and the code's last digits, the copies' whole euros.
            sxRow(k, QStringLiteral("004"), 500 + k.codazi.right(1).toInt() % 10);
            certification(k.codazi, k.cfd, k.cfd, payeeB, 100 + k.codazi.toInt());
        }
        for (const CompanyKey &k : c.copies) {
            loadedcopy::mark(database, k.codazi, k.cfd,
                             k.codazi == copyOfHead.codazi    ? HEAD.codazi
                             : k.codazi == copyOfThird.codazi ? third.codazi
                                                              : OTHERCF.codazi);
            exec(QStringLiteral("UPDATE QUADROSX SET SX_2 = (SELECT SX_2 FROM QUADROSX o WHERE "
                                "o.CODAZI = ? AND o.SEQ = '004') WHERE CODAZI = ?"),
                 {*loadedcopy::originalOf(database, k.codazi, k.cfd), k.codazi});
        }
        const MergeOutcome outcome =
            mergeBranches(database, HEAD, c.branches, totals, answering(Pick::Opened));
        ASSERT_TRUE(outcome.done);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(sxTicks(asked[0].sx), QLatin1String(c.opened));
        EXPECT_DOUBLE_EQ(sx(HEAD, QStringLiteral("004"), QStringLiteral("SX_2")), c.after);
    }
}

// 004's file reloaded as the copy 012; 004 merged into 001, then the copy merged into 001: the
// copy is a copy of what 001 holds now, and its rows and section SX open unticked beside those
// rows; Conferma as the window opens leaves each certification and payment once. Deleted, the
// original leaves the copy alone: its rows then open ticked, as any declaration's.
TEST_F(MergeMeetings, ACopyFollowsItsOriginalThroughAMergeAndADeletion)
{
    const CompanyKey copy{QStringLiteral("012"), OTHERCF.cfd};
    emptyOffice();
    for (const CompanyKey &k : {HEAD, OTHERCF, copy})
        cover(k);
    txtest::markCopy(database, copy.codazi, copy.cfd);
    EXPECT_EQ(loadedcopy::originalOf(database, copy.codazi, copy.cfd), OTHERCF.codazi);
    certification(OTHERCF.codazi, OTHERCF.cfd, OTHERCF.cfd, payeeB, 690.23);
    certification(copy.codazi, copy.cfd, copy.cfd, payeeB, 690);
    line(OTHERCF.codazi, OTHERCF.cfd, OTHERCF.cfd, QStringLiteral("122005"), 50.25);
    line(copy.codazi, copy.cfd, copy.cfd, QStringLiteral("122005"), 50);
    sxRow(OTHERCF, QStringLiteral("004"), 500.25);
    sxRow(copy, QStringLiteral("004"), 500);

    ASSERT_TRUE(mergeBranches(database, HEAD, {OTHERCF}, totals, answering(Pick::Opened)).done);
    EXPECT_EQ(loadedcopy::originalOf(database, copy.codazi, copy.cfd), HEAD.codazi);
    asked.clear();
    ASSERT_TRUE(mergeBranches(database, HEAD, {copy}, totals, answering(Pick::Opened)).done);
    ASSERT_EQ(asked.size(), 1);
    ASSERT_EQ(asked[0].groups.size(), 2);
    for (const rowchoice::Group &g : asked[0].groups)
        for (const rowchoice::Row &r : g.rows)
            EXPECT_EQ(r.stays, r.copy.isEmpty()) << r.who.toStdString();
    EXPECT_EQ(sxTicks(asked[0].sx), QStringLiteral("001+ 012-"));
    EXPECT_EQ(amountsByCompany(QStringLiteral("QUADROLDIP1"), QStringLiteral("LDIP1_1")),
              QStringList{QStringLiteral("001:690.23")});
    EXPECT_EQ(amountsByCompany(QStringLiteral("QUADROST"), QStringLiteral("ST_2")),
              QStringList{QStringLiteral("001:50.25")});
    EXPECT_DOUBLE_EQ(sx(HEAD, QStringLiteral("004"), QStringLiteral("SX_2")), 500.25);

    // The original given another fiscal code (its rows with it) is the copy's original all the
    // same: merged into 001, the copy meets its rows through the copy's code.
    emptyOffice();
    for (const CompanyKey &k : {HEAD, OTHERCF, copy})
        cover(k);
    txtest::markCopy(database, copy.codazi, copy.cfd);
    certification(OTHERCF.codazi, OTHERCF.cfd, OTHERCF.cfd, payeeB, 690.23);
    certification(copy.codazi, copy.cfd, copy.cfd, payeeB, 690);
    const QString corrected = QStringLiteral("10000000044     ");
    for (const char *t :
         {"FRONTESPIZIO", "QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
        exec(QStringLiteral("UPDATE %1 SET CFD = ?1 WHERE CODAZI = ?2").arg(QLatin1String(t)),
             {corrected, OTHERCF.codazi});
    for (const char *t : {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
        exec(QStringLiteral("UPDATE %1 SET CFS = ?1 WHERE CODAZI = ?2").arg(QLatin1String(t)),
             {corrected, OTHERCF.codazi});
    ASSERT_TRUE(mergeBranches(database, HEAD, {copy}, totals, answering(Pick::Opened)).done);
    ASSERT_EQ(asked.size(), 1);
    ASSERT_EQ(asked[0].groups.size(), 1);
    ASSERT_EQ(asked[0].groups[0].rows.size(), 2);
    for (const rowchoice::Row &r : asked[0].groups[0].rows)
        EXPECT_EQ(r.stays, r.copy.isEmpty()) << r.who.toStdString();
    EXPECT_EQ(amountsByCompany(QStringLiteral("QUADROLDIP1"), QStringLiteral("LDIP1_1")),
              QStringList{QStringLiteral("004:690.23")});

    // The original gone, the copy is a declaration of its own.
    emptyOffice();
    for (const CompanyKey &k : {HEAD, OTHERCF, copy})
        cover(k);
    txtest::markCopy(database, copy.codazi, copy.cfd);
    certification(HEAD.codazi, HEAD.cfd, HEAD.cfd, payeeB, 100);
    certification(copy.codazi, copy.cfd, copy.cfd, payeeB, 690);
    exec(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = ?"), {OTHERCF.codazi});
    loadedcopy::originalGone(database, OTHERCF.codazi);
    EXPECT_EQ(loadedcopy::originalOf(database, copy.codazi, copy.cfd), QString());
    ASSERT_TRUE(mergeBranches(database, HEAD, {copy}, totals, answering(Pick::Opened)).done);
    ASSERT_EQ(asked.size(), 1);
    for (const rowchoice::Group &g : asked[0].groups)
        for (const rowchoice::Row &r : g.rows)
            EXPECT_TRUE(r.stays) << r.who.toStdString();
}

// 004 presents agent 018 of its own fiscal code, whose section ST line of 12/2005 the file writes
// among 004's own: its reloaded copy 012 holds that line as its own. The copy and its original
// merged together into 001, in either order, meet there: the copy's line opens unticked beside the
// agent's, and Conferma as the window opens files the payment once.
TEST_F(MergeMeetings, ACopyMergedWithItsOriginalMeetsTheOriginalsOwnCodeAgent)
{
    const CompanyKey copy{QStringLiteral("012"), OTHERCF.cfd};
    for (const bool copyFirst : {true, false}) {
        SCOPED_TRACE(copyFirst ? "the copy first" : "the original first");
        emptyOffice();
        for (const CompanyKey &k : {HEAD, OTHERCF, copy})
            cover(k);
        agent(QStringLiteral("018"), OTHERCF.cfd, OTHERCF.codazi);
        line(QStringLiteral("018"), OTHERCF.cfd, OTHERCF.cfd, QStringLiteral("122005"), 50.25);
        line(copy.codazi, copy.cfd, copy.cfd, QStringLiteral("122005"), 50);
        txtest::markCopy(database, copy.codazi, copy.cfd);
        const QList<CompanyKey> branches =
            copyFirst ? QList<CompanyKey>{copy, OTHERCF} : QList<CompanyKey>{OTHERCF, copy};
        ASSERT_TRUE(mergeBranches(database, HEAD, branches, totals, answering(Pick::Opened)).done);
        ASSERT_EQ(asked.size(), 1);
        ASSERT_EQ(asked[0].groups.size(), 1);
        for (const rowchoice::Row &r : asked[0].groups[0].rows)
            EXPECT_EQ(r.stays, r.copy.isEmpty()) << r.who.toStdString();
        EXPECT_EQ(amountsByCompany(QStringLiteral("QUADROST"), QStringLiteral("ST_2")),
                  QStringList{QStringLiteral("018:50.25")});
    }
}

// 002 presents agent 018 of its own fiscal code, whose certification, fee and section ST line
// its file writes among 002's own: the file reloaded as the copy 007 holds them all as its own.
// Then "Cambia C.F." of 002: its rows and its agent's take the new code, the copy's keep the old
// one. Wherever the copy is merged with its original, the copy's rows meet the original's and its
// agent's of the same payee or period by the fact that 007 is a copy of 002, whatever code
// certifies them now: the window shows every key, the copy's rows unticked, and Conferma as it
// opens leaves each certification, fee and payment once, the original's.
TEST_F(MergeMeetings, ACopyMeetsItsOriginalsOwnCodeAgentAfterTheOriginalsChangeOfCode)
{
    const CompanyKey original{QStringLiteral("002"), QStringLiteral("10000000002     ")};
    const CompanyKey copy{QStringLiteral("007"), original.cfd};
    const CompanyKey corrected{original.codazi, QStringLiteral("10000000022     ")};
    const QString ownPayee = QStringLiteral("RSSMRA80A01H501U");
    const QString ownFee = QStringLiteral("12345678901");
    const QString agentPayee = QStringLiteral("FRRLSN91A41F205U");
    const QString agentFee = QStringLiteral("12345678903");
    const struct
    {
        const char *what;
        CompanyKey absorbing;
        QList<CompanyKey> branches;
    } cases[] = {
        {"the original into its copy", copy, {corrected}},
        {"both into a third, the original first", OTHERCF, {corrected, copy}},
        {"both into a third, the copy first", OTHERCF, {copy, corrected}},
        {"the copy into its original", corrected, {copy}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        emptyOffice();
        for (const CompanyKey &k : {original, copy, OTHERCF})
            cover(k);
        txtest::markCopy(database, copy.codazi, copy.cfd);
        agent(QStringLiteral("018"), original.cfd, original.codazi);
        // The original's figures with cents, the copy's as the file carried them.
        certification(original.codazi, original.cfd, original.cfd, ownPayee, 1000.5);
        fee(original.codazi, original.cfd, original.cfd, ownFee, 300.5);
        certification(QStringLiteral("018"), original.cfd, original.cfd, agentPayee, 2000.5);
        fee(QStringLiteral("018"), original.cfd, original.cfd, agentFee, 400.5);
        line(QStringLiteral("018"), original.cfd, original.cfd, QStringLiteral("052006"), 50.5);
        certification(copy.codazi, copy.cfd, copy.cfd, ownPayee, 1000);
        fee(copy.codazi, copy.cfd, copy.cfd, ownFee, 300);
        certification(copy.codazi, copy.cfd, copy.cfd, agentPayee, 2000);
        fee(copy.codazi, copy.cfd, copy.cfd, agentFee, 400);
        line(copy.codazi, copy.cfd, copy.cfd, QStringLiteral("052006"), 50);
        // "Cambia C.F." of 002: the agent of its own code follows it.
        {
            db::Transaction change(database);
            declrows::moveHeld(database, original.codazi, original.cfd, corrected.cfd);
            exec(QStringLiteral("UPDATE FRONTESPIZIO SET CFD = ? WHERE CODAZI = ?"),
                 {corrected.cfd, original.codazi});
            loadedcopy::follow(database, original.codazi, original.cfd, corrected.cfd);
            change.commit();
        }
        ASSERT_EQ(loadedcopy::originalOf(database, copy.codazi, copy.cfd), original.codazi);

        const MergeOutcome outcome =
            mergeBranches(database, c.absorbing, c.branches, totals, answering(Pick::Opened));
        ASSERT_TRUE(outcome.done);
        ASSERT_EQ(asked.size(), 1);
        QStringList keys;
        for (const rowchoice::Group &g : asked[0].groups) {
            keys << g.key.trimmed();
            bool copyRow = false, originalRow = false;
            for (const rowchoice::Row &r : g.rows) {
                copyRow = copyRow || r.copy == copy.codazi;
                originalRow = originalRow || (r.copy.isEmpty() && r.declaration == original.codazi);
                // As the window opens: the original's kept, the copy's beside it not.
                EXPECT_EQ(r.stays, r.copy.isEmpty())
                    << g.key.toStdString() << ' ' << r.who.toStdString();
            }
            EXPECT_TRUE(copyRow && originalRow) << g.key.toStdString();
        }
        keys.sort();
        EXPECT_EQ(keys,
                  (QStringList{QStringLiteral("052006"), ownFee, agentFee, agentPayee, ownPayee}));
        // Each certification, fee and payment once, the original's.
        EXPECT_EQ(amountsByCompany(QStringLiteral("QUADROLDIP1"), QStringLiteral("LDIP1_1")),
                  (QStringList{c.absorbing.codazi + QStringLiteral(":1000.5"),
                               QStringLiteral("018:2000.5")}));
        EXPECT_EQ(amountsByCompany(QStringLiteral("QUADROLAUT"), QStringLiteral("LAUT_4")),
                  (QStringList{c.absorbing.codazi + QStringLiteral(":300.5"),
                               QStringLiteral("018:400.5")}));
        EXPECT_EQ(amountsByCompany(QStringLiteral("QUADROST"), QStringLiteral("ST_2")),
                  QStringList{QStringLiteral("018:50.5")});
        for (const char *t : {"QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
            EXPECT_EQ(
                scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t))).toInt(), 2)
                << t;
    }
}

// The same 002, its agent 018 of its own code and its copy 007; 002 merged into 004, which presents
// 018 under 002's code from then on, every row kept. The copy merged into 001 afterwards meets
// 004's rows of 002's and 018's, by the fact that 007 is a copy of what 004 holds: each key opens
// with the copy's row unticked, and Conferma as it opens leaves each certification, fee and
// payment once.
TEST_F(MergeMeetings, ACopyMergedElsewhereMeetsTheOwnCodeAgentItsOriginalLeftToItsAbsorber)
{
    const CompanyKey original{QStringLiteral("002"), QStringLiteral("10000000002     ")};
    const CompanyKey copy{QStringLiteral("007"), original.cfd};
    const QString ownPayee = QStringLiteral("RSSMRA80A01H501U");
    const QString agentFee = QStringLiteral("12345678903");
    emptyOffice();
    for (const CompanyKey &k : {HEAD, original, copy, OTHERCF})
        cover(k);
    txtest::markCopy(database, copy.codazi, copy.cfd);
    agent(QStringLiteral("018"), original.cfd, original.codazi);
    certification(original.codazi, original.cfd, original.cfd, ownPayee, 1000.5);
    fee(QStringLiteral("018"), original.cfd, original.cfd, agentFee, 400.5);
    line(QStringLiteral("018"), original.cfd, original.cfd, QStringLiteral("052006"), 50.5);
    certification(copy.codazi, copy.cfd, copy.cfd, ownPayee, 1000);
    fee(copy.codazi, copy.cfd, copy.cfd, agentFee, 400);
    line(copy.codazi, copy.cfd, copy.cfd, QStringLiteral("052006"), 50);
    // The copy's rows of 018's keys, met there, kept all the same.
    ASSERT_TRUE(mergeBranches(database, OTHERCF, {original}, totals, answering(Pick::All)).done);
    ASSERT_EQ(loadedcopy::originalOf(database, copy.codazi, copy.cfd), OTHERCF.codazi);
    asked.clear();

    ASSERT_TRUE(mergeBranches(database, HEAD, {copy}, totals, answering(Pick::Opened)).done);
    ASSERT_EQ(asked.size(), 1);
    QStringList keys;
    for (const rowchoice::Group &g : asked[0].groups) {
        keys << g.key.trimmed();
        for (const rowchoice::Row &r : g.rows)
            EXPECT_EQ(r.stays, r.copy.isEmpty())
                << g.key.toStdString() << ' ' << r.who.toStdString();
    }
    keys.sort();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("052006"), agentFee, ownPayee}));
    EXPECT_EQ(amountsByCompany(QStringLiteral("QUADROLDIP1"), QStringLiteral("LDIP1_1")),
              QStringList{QStringLiteral("004:1000.5")});
    EXPECT_EQ(amountsByCompany(QStringLiteral("QUADROLAUT"), QStringLiteral("LAUT_4")),
              QStringList{QStringLiteral("018:400.5")});
    EXPECT_EQ(amountsByCompany(QStringLiteral("QUADROST"), QStringLiteral("ST_2")),
              QStringList{QStringLiteral("018:50.5")});
}

// Merger year: 004's export presents agent 012 bearing 003's fiscal code, with 003's fees; the
// import met them and the clerk kept 012's. Then 001 merged into 003: 001's own rows take 003's
// code, and a file of 003 and 004 would certify the fee payees twice under it. They are shown
// beside 012's, as an import of either meets them, every row ticked as the window opens:
// Conferma keeps both. "Restano le righe di" reads the code that certified each row before the
// merge: 001's own (its own code) and 012's (003's) are no rows of one code, and a press for
// either declaration leaves the other's as they are, the absorbing declarant's own among them.
TEST_F(MergeMeetings, AMergeMeetsTheRowsOfAnAgentOfTheAbsorbingCodeAnotherDeclarationPresents)
{
    const CompanyKey branch{QStringLiteral("001"), QStringLiteral("01111111111     ")};
    const CompanyKey absorbing{QStringLiteral("003"), QStringLiteral("03333333333     ")};
    const CompanyKey presenter{QStringLiteral("004"), QStringLiteral("04444444444     ")};
    const QString feeA = QStringLiteral("12345678901"), feeB = QStringLiteral("FRLPRS70A01H501F");
    const QString other = QStringLiteral("99999999999");
    const struct
    {
        const char *what;
        std::function<void(rowchoice::Choice &)> tick;
        QStringList fees; // "company:gross", every fee of the archive
    } cases[] = {
        {"Conferma as the window opens",
         [](rowchoice::Choice &) {},
         {"003:100", "003:200", "003:900", "012:101", "012:201"}},
        {"the rows of 004 kept",
         [](rowchoice::Choice &c) { c.keepDeclaration(QStringLiteral("004")); },
         {"003:100", "003:200", "003:900", "012:101", "012:201"}},
        {"the rows of 001 kept",
         [](rowchoice::Choice &c) { c.keepDeclaration(QStringLiteral("001")); },
         {"003:100", "003:200", "003:900", "012:101", "012:201"}},
        {"012's unticked by hand",
         [](rowchoice::Choice &c) {
             for (rowchoice::Group &g : c.groups)
                 for (rowchoice::Row &r : g.rows)
                     r.stays = r.codazi != QLatin1String("012");
         },
         {"003:100", "003:200", "003:900"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        emptyOffice();
        for (const CompanyKey &k : {branch, absorbing, presenter})
            cover(k);
        agent(QStringLiteral("012"), absorbing.cfd, presenter.codazi);
        fee(QStringLiteral("012"), presenter.cfd, absorbing.cfd, feeA, 101);
        fee(QStringLiteral("012"), presenter.cfd, absorbing.cfd, feeB, 201);
        fee(branch.codazi, branch.cfd, branch.cfd, feeA, 100);
        fee(branch.codazi, branch.cfd, branch.cfd, feeB, 200);
        // 003's own fee of another payee, which 012 does not hold: not asked.
        fee(absorbing.codazi, absorbing.cfd, absorbing.cfd, other, 900);

        const MergeOutcome outcome =
            mergeBranches(database, absorbing, {branch}, totals, ticking(c.tick));
        ASSERT_TRUE(outcome.done);
        ASSERT_EQ(asked.size(), 1);
        ASSERT_EQ(asked[0].groups.size(), 2);
        for (const rowchoice::Group &g : asked[0].groups) {
            EXPECT_EQ(rowsOf(g).size(), 2) << g.key.toStdString();
            EXPECT_TRUE(rowsOf(g).contains(
                QStringLiteral("ditta 012, dich. 004: lordo ") +
                (g.key == feeA ? QStringLiteral("101,00") : QStringLiteral("201,00"))))
                << rowsOf(g).join(u'\n').toStdString();
        }
        EXPECT_EQ(amountsByCompany(QStringLiteral("QUADROLAUT"), QStringLiteral("LAUT_4")), c.fees);
    }
}

// A branch brings rows already certified by the absorbing declarant's fiscal code: its own, where
// it is a branch of that code (left out of every file until merged), or its agent's bearing that
// code. Filed in the absorbing declaration's file, they meet the rows of an agent of that code
// that another declaration presents, as the rows of a branch's agent of any other code meet them:
// shown side by side, every row ticked as the window opens, and "Restano le righe di" keeps one
// declaration's.
TEST_F(MergeMeetings, ABranchsRowsOfTheAbsorbingCodeMeetAnotherDeclarationsAgentOfThatCode)
{
    const CompanyKey absorbing{QStringLiteral("003"), QStringLiteral("03333333333     ")};
    const CompanyKey presenter{QStringLiteral("004"), QStringLiteral("04444444444     ")};
    const QString feeA = QStringLiteral("12345678901"), feeB = QStringLiteral("FRLPRS70A01H501F");
    const struct
    {
        const char *what;
        CompanyKey branch;
        QString payer; // the company code whose fees the branch brings
    } cases[] = {
        {"a branch of the absorbing code", {QStringLiteral("005"), absorbing.cfd}, "005"},
        {"a branch's agent of the absorbing code",
         {QStringLiteral("001"), QStringLiteral("01111111111     ")},
         "019"},
    };
    for (const auto &c : cases)
        for (const bool keepPresenter : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (keepPresenter ? ", 004 kept" : ", as it opens"));
            emptyOffice();
            for (const CompanyKey &k : {c.branch, absorbing, presenter})
                cover(k);
            agent(QStringLiteral("012"), absorbing.cfd, presenter.codazi);
            fee(QStringLiteral("012"), presenter.cfd, absorbing.cfd, feeA, 101);
            fee(QStringLiteral("012"), presenter.cfd, absorbing.cfd, feeB, 201);
            if (c.payer != c.branch.codazi)
                agent(c.payer, absorbing.cfd, c.branch.codazi);
            fee(c.payer, c.branch.cfd, absorbing.cfd, feeA, 100);
            fee(c.payer, c.branch.cfd, absorbing.cfd, feeB, 200);

            const MergeOutcome outcome = mergeBranches(database, absorbing, {c.branch}, totals,
                                                       ticking([&](rowchoice::Choice &ch) {
                                                           if (keepPresenter)
                                                               ch.keepDeclaration(presenter.codazi);
                                                       }));
            ASSERT_TRUE(outcome.done);
            ASSERT_EQ(asked.size(), 1);
            ASSERT_EQ(asked[0].groups.size(), 2);
            for (const rowchoice::Group &g : asked[0].groups) {
                EXPECT_EQ(rowsOf(g).size(), 2) << g.key.toStdString();
                EXPECT_TRUE(rowsOf(g).contains(
                    QStringLiteral("ditta 012, dich. 004: lordo ") +
                    (g.key == feeA ? QStringLiteral("101,00") : QStringLiteral("201,00"))))
                    << rowsOf(g).join(u'\n').toStdString();
            }
            const QString filed = c.payer == c.branch.codazi ? absorbing.codazi : c.payer;
            QStringList fees =
                keepPresenter
                    ? QStringList{QStringLiteral("012:101"), QStringLiteral("012:201")}
                    : QStringList{filed + QStringLiteral(":100"), filed + QStringLiteral(":200"),
                                  QStringLiteral("012:101"), QStringLiteral("012:201")};
            fees.sort(); // as read, by company code
            EXPECT_EQ(amountsByCompany(QStringLiteral("QUADROLAUT"), QStringLiteral("LAUT_4")),
                      fees);
        }
}

// The rows of the opened choice, group by group, as "company figures" and the tick ("+" kept).
QStringList openedTicks(const rowchoice::Choice &choice)
{
    QStringList out;
    for (const rowchoice::Group &g : choice.groups)
        for (const rowchoice::Row &r : g.rows)
            out << r.codazi + u' ' + r.figures.join(QStringLiteral(", ")) + (r.stays ? u'+' : u'-');
    return out;
}

// The words beside each row of the opened choice, in its order; none where a row has none.
QStringList openedNotes(const rowchoice::Choice &choice)
{
    QStringList out;
    for (const rowchoice::Group &g : choice.groups)
        for (const rowchoice::Row &r : g.rows) {
            const QString note = rowchoice::rowNote(choice, g, r);
            if (!note.isEmpty())
                out << r.codazi + QStringLiteral(": ") + note;
        }
    return out;
}

// 010 is 001's file loaded again beside it: the original's earlier file, by the clerk's word. A
// copy's row of a key 001 holds opens unticked whatever its figures (cents the file cut, a box it
// left empty, a fix typed in 001 since, a later certification of the module read back at 0,00),
// and the words beside it name every box the file carries of the two that differs, the shown ones
// and the others (a fee's withholding); a row of a key 001 lacks opens ticked, the copy's alone.
// Section SX likewise, whatever the copy's boxes. Conferma as it opens drops nothing unseen.
TEST_F(MergeMeetings, ACopysRowOpensUntickedBesideItsOriginalWhateverItsFigures)
{
    const CompanyKey copy{QStringLiteral("010"), HEAD.cfd};
    const auto withheld = [this](const QVariant &amount) {
        exec(QStringLiteral("UPDATE QUADROLDIP1 SET LDIP1_5 = ? WHERE SEQ = (SELECT MAX(SEQ) "
                            "FROM QUADROLDIP1)"),
             {amount});
    };
    const auto feeWithheld = [this](double amount) {
        exec(QStringLiteral("UPDATE QUADROLAUT SET LAUT_15 = ? WHERE SEQ = (SELECT MAX(SEQ) FROM "
                            "QUADROLAUT)"),
             {amount});
    };
    const QString feeP = QStringLiteral("PPPPPP70A01H501P");
    const struct
    {
        const char *what;
        std::function<void()> rows;
        double copySx;
        QStringList opened, notes;
        const char *sxTicks;
    } cases[] = {
        {"the cents the file cut",
         [&] {
             certification(HEAD.codazi, HEAD.cfd, HEAD.cfd, payeeB, 690.23);
             certification(copy.codazi, copy.cfd, copy.cfd, payeeB, 690);
         },
         500,
         {"001 reddito 690,23, ritenute 0,00+", "010 reddito 690,00, ritenute 0,00-"},
         {"010: la copia porta reddito 690,00, l'originale 690,23"},
         "001+ 010-"},
        {"a fix typed in the original since",
         [&] {
             line(HEAD.codazi, HEAD.cfd, HEAD.cfd, QStringLiteral("122006"), 7000);
             line(copy.codazi, copy.cfd, copy.cfd, QStringLiteral("122006"), 6920.46);
         },
         500,
         {"001 ritenute 7000,00+", "010 ritenute 6920,46-"},
         {"010: la copia porta ritenute 6920,46, l'originale 7000,00"},
         "001+ 010-"},
        {"a box the file leaves empty",
         [&] {
             certification(HEAD.codazi, HEAD.cfd, HEAD.cfd, payeeB, 690);
             withheld(150.4);
             certification(copy.codazi, copy.cfd, copy.cfd, payeeB, 690);
             withheld(QVariant());
         },
         500,
         {"001 reddito 690,00, ritenute 150,40+", "010 reddito 690,00, ritenute --"},
         {"010: la copia porta ritenute -, l'originale 150,40"},
         "001+ 010-"},
        {"a fee's withholding the window does not show",
         [&] {
             fee(HEAD.codazi, HEAD.cfd, HEAD.cfd, feeP, 500);
             feeWithheld(40);
             fee(copy.codazi, copy.cfd, copy.cfd, feeP, 500);
             feeWithheld(95);
         },
         500,
         {"001 lordo 500,00+", "010 lordo 500,00-"},
         {"010: la copia porta ritenute a titolo di acconto 95,00, l'originale 40,00"},
         "001+ 010-"},
        {"a later certification of the module carried at 0,00",
         [&] {
             certification(HEAD.codazi, HEAD.cfd, HEAD.cfd, payeeB, 1000);
             withheld(200);
             certification(HEAD.codazi, HEAD.cfd, HEAD.cfd, payeeB, 500);
             withheld(100);
             certification(copy.codazi, copy.cfd, copy.cfd, payeeB, 1000);
             withheld(200);
             certification(copy.codazi, copy.cfd, copy.cfd, payeeB, 0);
             withheld(0);
         },
         500,
         {"001 reddito 1000,00, ritenute 200,00+", "001 reddito 500,00, ritenute 100,00+",
          "010 reddito 1000,00, ritenute 200,00-", "010 reddito 0,00, ritenute 0,00-"},
         {"010: porta quanto l'originale in ogni casella del file",
          "010: la copia porta reddito 0,00, l'originale 500,00; ritenute 0,00, l'originale "
          "100,00"},
         "001+ 010-"},
        {"a section SX of other boxes, one negative",
         [&] {
             certification(HEAD.codazi, HEAD.cfd, HEAD.cfd, payeeB, 690.23);
             certification(copy.codazi, copy.cfd, copy.cfd, payeeB, 690);
         },
         900,
         {"001 reddito 690,23, ritenute 0,00+", "010 reddito 690,00, ritenute 0,00-"},
         {"010: la copia porta reddito 690,00, l'originale 690,23"},
         "001+ 010-"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        emptyOffice();
        cover(HEAD);
        cover(copy);
        loadedcopy::mark(database, copy.codazi, copy.cfd, HEAD.codazi);
        c.rows();
        sxRow(HEAD, QStringLiteral("004"), 500.25, -7);
        sxRow(copy, QStringLiteral("004"), c.copySx);
        const QString before = snapshot();
        const MergeOutcome outcome =
            mergeBranches(database, HEAD, {copy}, totals, answering(Pick::Stop));
        EXPECT_TRUE(outcome.stopped());
        EXPECT_EQ(snapshot(), before);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(openedTicks(asked[0]), c.opened);
        EXPECT_EQ(openedNotes(asked[0]), c.notes);
        EXPECT_EQ(sxTicks(asked[0].sx), QLatin1String(c.sxTicks));
        const QString words = rowchoice::windowWords(asked[0]).join(u'\n');
        // The words tell the ticks, never a likeness of amounts.
        EXPECT_TRUE(words.contains(QLatin1String("qualunque ne siano gli importi")))
            << words.toStdString();
        EXPECT_FALSE(words.contains(QLatin1String("importi diversi"))) << words.toStdString();
        // Conferma as it opens: the original's rows and section, each once.
        asked.clear();
        const QStringList heldBefore =
            headRows(QStringLiteral("QUADROLDIP1"), QStringLiteral("LDIP1_1")) +
            headRows(QStringLiteral("QUADROST"), QStringLiteral("ST_2"));
        ASSERT_TRUE(mergeBranches(database, HEAD, {copy}, totals, answering(Pick::Opened)).done);
        QStringList filed = headRows(QStringLiteral("QUADROLDIP1"), QStringLiteral("LDIP1_1")) +
                            headRows(QStringLiteral("QUADROST"), QStringLiteral("ST_2"));
        QStringList expected = heldBefore;
        expected.removeIf([&](const QString &row) { return row.startsWith(copy.codazi); });
        EXPECT_EQ(filed, expected);
        EXPECT_DOUBLE_EQ(sx(HEAD, QStringLiteral("004"), QStringLiteral("SX_2")), 500.25);
        EXPECT_DOUBLE_EQ(sx(HEAD, QStringLiteral("004"), QStringLiteral("SX_1")), -7);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM QUADROLAUT WHERE LAUT_15 = 95")), 0);
    }
}

// 002's file loaded twice, as 007 and 011: copies of one original count as one declaration with
// it. Merged together into 002, or into a third declaration 003 with 002 standing outside, Conferma
// as the window opens files each certification, fee and period once, 002's; of a worker 002 no
// longer certifies, the first copy's row opens ticked ("solo nella copia") and the other's beside
// it unticked. A copy standing outside the run (011 while 007 goes into 003) is never paired,
// unticked or deleted. Section SX: the copies' are not added wherever 002's is counted.
TEST_F(MergeMeetings, CopiesOfOneOriginalCountAsOneDeclaration)
{
    const CompanyKey original{QStringLiteral("002"), QStringLiteral("22222222222     ")};
    const CompanyKey copy7{QStringLiteral("007"), original.cfd};
    const CompanyKey copy11{QStringLiteral("011"), original.cfd};
    const CompanyKey third{QStringLiteral("003"), QStringLiteral("33333333333     ")};
    const QString payeeC = QStringLiteral("CCCCCC70A01H501C");
    const QString feeP = QStringLiteral("PPPPPP70A01H501P");
    const struct
    {
        const char *what;
        CompanyKey absorbing;
        QList<CompanyKey> branches;
        const char *sxTicks;
        QStringList notes;
        QStringList employees, lines, fees; // "company:amount", every row of the archive
        double sx;                          // row 001 of the absorbing declaration's section SX
    } cases[] = {
        {"both into 002",
         original,
         {copy7, copy11},
         "002+ 007- 011-",
         {"007: porta quanto l'originale in ogni casella del file",
          "011: porta quanto l'originale in ogni casella del file",
          "007: porta quanto l'originale in ogni casella del file",
          "011: porta quanto l'originale in ogni casella del file",
          "007: porta quanto l'originale in ogni casella del file",
          "011: porta quanto l'originale in ogni casella del file",
          "007: solo nella copia: l'originale non ha righe di questa chiave",
          "011: la copia porta reddito 450,00, la copia 007 400,00"},
         {"002:400", "002:1000"},
         {"002:50"},
         {"002:100"},
         502},
        {"both into 003",
         third,
         {copy7, copy11},
         "003+ 007- 011-",
         {},
         {"002:1000", "003:400"},
         {"002:50"},
         {"002:100"},
         0},
        {"one into 003, the other standing",
         third,
         {copy7},
         "003+ 007-",
         {},
         {"002:1000", "003:400", "011:450", "011:1000"},
         {"002:50", "011:50"},
         {"002:100", "011:100"},
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        emptyOffice();
        for (const CompanyKey &k : {original, copy7, copy11, third})
            cover(k);
        for (const CompanyKey &k : {copy7, copy11})
            loadedcopy::mark(database, k.codazi, k.cfd, original.codazi);
        for (const CompanyKey &k : {original, copy7, copy11}) {
            certification(k.codazi, k.cfd, k.cfd, payeeB, 1000);
            line(k.codazi, k.cfd, k.cfd, QStringLiteral("012006"), 50);
            fee(k.codazi, k.cfd, k.cfd, feeP, 100);
            sxRow(k, QStringLiteral("001"), 502);
        }
        // A worker 002 certified when its file was written, no longer.
        certification(copy7.codazi, copy7.cfd, copy7.cfd, payeeC, 400);
        certification(copy11.codazi, copy11.cfd, copy11.cfd, payeeC, 450);

        const MergeOutcome outcome =
            mergeBranches(database, c.absorbing, c.branches, totals, answering(Pick::Opened));
        ASSERT_TRUE(outcome.done);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(sxTicks(asked[0].sx), QLatin1String(c.sxTicks));
        // Every row of a copy outside the run stays as it opened.
        for (const rowchoice::Group &g : asked[0].groups)
            for (const rowchoice::Row &r : g.rows) {
                if (!asked[0].works(r.declaration)) {
                    EXPECT_TRUE(r.stays) << r.who.toStdString();
                }
            }
        if (!c.notes.isEmpty()) {
            EXPECT_EQ(openedNotes(asked[0]), c.notes);
        }
        EXPECT_EQ(amountsByCompany(QStringLiteral("QUADROLDIP1"), QStringLiteral("LDIP1_1")),
                  c.employees);
        EXPECT_EQ(amountsByCompany(QStringLiteral("QUADROST"), QStringLiteral("ST_2")), c.lines);
        EXPECT_EQ(amountsByCompany(QStringLiteral("QUADROLAUT"), QStringLiteral("LAUT_4")), c.fees);
        EXPECT_DOUBLE_EQ(sx(c.absorbing, QStringLiteral("001"), QStringLiteral("SX_2")), c.sx);
        EXPECT_DOUBLE_EQ(sx(original, QStringLiteral("001"), QStringLiteral("SX_2")), 502);
    }
}

// 002's section SX holds SX_1 501 and a box at -7, which a file carries as nothing: its copy 009
// reads 0 there. Wherever 002's section is counted the copy's is not added, whatever its boxes:
// the copy into 002, 002 into the copy, the copy into another declaration, or 002 and its copy
// into the head office 001 (707 + 501).
TEST_F(MergeMeetings, ACopysSectionSxIsNotAddedWhereverItsOriginalsIsCounted)
{
    const CompanyKey head{QStringLiteral("001"), QStringLiteral("22222222222     ")};
    const CompanyKey original{QStringLiteral("002"), head.cfd};
    const CompanyKey copy{QStringLiteral("009"), head.cfd};
    const CompanyKey other{QStringLiteral("003"), QStringLiteral("33333333333     ")};
    const struct
    {
        const char *what;
        CompanyKey absorbing;
        QList<CompanyKey> branches;
        double sx1, sx2; // row 001 of the absorbing declaration's section afterwards
    } cases[] = {
        {"the copy into 002", original, {copy}, 501, -7},
        {"002 into the copy", copy, {original}, 501, -7},
        {"the copy into another declaration", other, {copy}, 3, 0},
        {"002 and its copy into the head office", head, {original, copy}, 1208, -7},
        {"the copy and 002 into the head office", head, {copy, original}, 1208, -7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        emptyOffice();
        for (const CompanyKey &k : {head, original, copy, other})
            cover(k);
        loadedcopy::mark(database, copy.codazi, copy.cfd, original.codazi);
        sxRow(head, QStringLiteral("001"), 0, 707);
        sxRow(original, QStringLiteral("001"), -7, 501);
        sxRow(copy, QStringLiteral("001"), 0, 501);
        sxRow(other, QStringLiteral("001"), 0, 3);
        const MergeOutcome outcome =
            mergeBranches(database, c.absorbing, c.branches, totals, answering(Pick::Opened));
        ASSERT_TRUE(outcome.done);
        EXPECT_DOUBLE_EQ(sx(c.absorbing, QStringLiteral("001"), QStringLiteral("SX_1")), c.sx1);
        EXPECT_DOUBLE_EQ(sx(c.absorbing, QStringLiteral("001"), QStringLiteral("SX_2")), c.sx2);
    }
}

// 002 absorbed branch 003 with its own section SX replaced by 003's (503 where 502). A copy of
// 002 loaded after that holds 003's section, which 002 counts: merged as the window opens, it is
// not added (503). A copy loaded before holds 002's own section of then, which 002 counts no
// more: the copy's stands for it (1005). Where the clerk left both sections out (002's emptied),
// the copy's stands for 002's likewise (502).
TEST_F(MergeMeetings, ACopysSectionIsTheOneItsOriginalHeldWhenTheFileWasLoaded)
{
    const CompanyKey original{QStringLiteral("002"), QStringLiteral("22222222222     ")};
    const CompanyKey branch{QStringLiteral("003"), QStringLiteral("33333333333     ")};
    const CompanyKey copy{QStringLiteral("009"), original.cfd};
    const struct
    {
        const char *what;
        bool loadedAfter, branchCounted;
        double between, after;
    } cases[] = {
        {"copy loaded after the merge", true, true, 503, 503},
        {"copy loaded before", false, true, 503, 1005},
        {"copy loaded before, every section left out", false, false, 0, 502},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const bool loadedAfter = c.loadedAfter;
        emptyOffice();
        for (const CompanyKey &k : {original, branch, copy})
            cover(k);
        // One worker met in the first merge, so that its window shows section SX.
        certification(original.codazi, original.cfd, original.cfd, payeeB, 2050);
        certification(branch.codazi, branch.cfd, branch.cfd, payeeB, 3050);
        sxRow(original, QStringLiteral("001"), 0, 502);
        sxRow(branch, QStringLiteral("001"), 0, 503);
        sxRow(copy, QStringLiteral("001"), 0, loadedAfter ? 503 : 502);
        if (!loadedAfter)
            loadedcopy::mark(database, copy.codazi, copy.cfd, original.codazi);
        ASSERT_TRUE(mergeBranches(database, original, {branch}, totals,
                                  ticking([&c](rowchoice::Choice &ch) {
                                      for (rowchoice::SxLine &line : ch.sx.lines)
                                          line.stays = !line.held && c.branchCounted;
                                  }))
                        .done);
        ASSERT_DOUBLE_EQ(sx(original, QStringLiteral("001"), QStringLiteral("SX_1")), c.between);
        if (loadedAfter)
            loadedcopy::mark(database, copy.codazi, copy.cfd, original.codazi);
        ASSERT_TRUE(
            mergeBranches(database, original, {copy}, totals, answering(Pick::Opened)).done);
        EXPECT_DOUBLE_EQ(sx(original, QStringLiteral("001"), QStringLiteral("SX_1")), c.after);
    }
}

// 002's file loaded twice, as 007 and 008; 007 absorbs 002 keeping its own rows ("Restano le
// righe di 007"), and is a copy no more. 008 merged into 007 as the window opens: 008's row is
// the same file's as 007's and opens unticked beside it, and the worker is certified once.
TEST_F(MergeMeetings, ACopyThatAbsorbedItsOriginalHoldsTheOriginalsRowsForItsOtherCopies)
{
    const CompanyKey original{QStringLiteral("002"), QStringLiteral("22222222222     ")};
    const CompanyKey first{QStringLiteral("007"), original.cfd};
    const CompanyKey second{QStringLiteral("008"), original.cfd};
    emptyOffice();
    for (const CompanyKey &k : {original, first, second})
        cover(k);
    loadedcopy::mark(database, first.codazi, first.cfd, original.codazi);
    loadedcopy::mark(database, second.codazi, second.cfd, original.codazi);
    certification(original.codazi, original.cfd, original.cfd, payeeB, 2050.40);
    certification(first.codazi, first.cfd, first.cfd, payeeB, 2050);
    certification(second.codazi, second.cfd, second.cfd, payeeB, 2050);
    ASSERT_TRUE(mergeBranches(database, first, {original}, totals,
                              ticking([](rowchoice::Choice &ch) {
                                  ch.keepDeclaration(QStringLiteral("007"));
                              }))
                    .done);
    ASSERT_EQ(amountsByCompany(QStringLiteral("QUADROLDIP1"), QStringLiteral("LDIP1_1")),
              (QStringList{"007:2050", "008:2050"}));
    asked.clear();
    ASSERT_TRUE(mergeBranches(database, first, {second}, totals, answering(Pick::Opened)).done);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(amountsByCompany(QStringLiteral("QUADROLDIP1"), QStringLiteral("LDIP1_1")),
              QStringList{"007:2050"});
}

// 002 and 003 certify one worker (2050,00 and 3050,00); 009 is 002's file loaded again. 003
// absorbs 002 as the window opens (section SX 502 + 503), then absorbs 009 with "Restano le righe
// di 009": the copy's certification stays in place of the one that was 002's, and 003's own
// certification and section stay (1005). Where copy 006 of 002 goes into 001, of 002's fiscal
// code, with 002 standing outside, "Restano le righe di 002" keeps 002's rows and leaves 001 its
// own section (701,00 and 71,00). A row a merge brought before the archive recorded where rows
// came from stays ticked, and the window says so.
TEST_F(MergeMeetings, KeepingACopysRowsUnticksOnlyWhatWasItsOriginals)
{
    const CompanyKey head{QStringLiteral("001"), QStringLiteral("22222222222     ")};
    const CompanyKey original{QStringLiteral("002"), head.cfd};
    const CompanyKey holder{QStringLiteral("003"), QStringLiteral("33333333333     ")};
    const CompanyKey copy9{QStringLiteral("009"), original.cfd};
    const CompanyKey copy6{QStringLiteral("006"), original.cfd};
    for (const bool recorded : {true, false}) {
        SCOPED_TRACE(recorded ? "origins recorded" : "brought before the record");
        emptyOffice();
        for (const CompanyKey &k : {original, holder, copy9})
            cover(k);
        loadedcopy::mark(database, copy9.codazi, copy9.cfd, original.codazi);
        certification(original.codazi, original.cfd, original.cfd, payeeB, 2050);
        certification(copy9.codazi, copy9.cfd, copy9.cfd, payeeB, 2050);
        certification(holder.codazi, holder.cfd, holder.cfd, payeeB, 3050);
        sxRow(original, QStringLiteral("001"), 0, 502);
        sxRow(copy9, QStringLiteral("001"), 0, 502);
        sxRow(holder, QStringLiteral("001"), 0, 503);
        ASSERT_TRUE(
            mergeBranches(database, holder, {original}, totals, answering(Pick::Opened)).done);
        ASSERT_DOUBLE_EQ(sx(holder, QStringLiteral("001"), QStringLiteral("SX_1")), 1005);
        ASSERT_EQ(loadedcopy::originalOf(database, copy9.codazi, copy9.cfd),
                  std::optional<QString>(holder.codazi));
        if (!recorded)
            for (const char *t : declrows::ORIGIN_TABLES)
                exec(QStringLiteral("UPDATE %1 SET ORIGINE = '?'").arg(QLatin1String(t)));
        asked.clear();
        const MergeOutcome outcome = mergeBranches(
            database, holder, {copy9}, totals,
            ticking([](rowchoice::Choice &ch) { ch.keepDeclaration(QStringLiteral("009")); }));
        ASSERT_TRUE(outcome.done);
        ASSERT_EQ(asked.size(), 1);
        const QStringList unknown =
            openedNotes(asked[0]).filter(QString::fromLatin1(rowchoice::ORIGIN_UNKNOWN));
        EXPECT_EQ(unknown.size(), recorded ? 0 : 2);
        EXPECT_EQ(amountsByCompany(QStringLiteral("QUADROLDIP1"), QStringLiteral("LDIP1_1")),
                  recorded ? QStringList({"003:2050", "003:3050"})
                           : QStringList({"003:2050", "003:2050", "003:3050"}));
        EXPECT_DOUBLE_EQ(sx(holder, QStringLiteral("001"), QStringLiteral("SX_1")), 1005);
    }

    emptyOffice();
    for (const CompanyKey &k : {head, original, copy6})
        cover(k);
    loadedcopy::mark(database, copy6.codazi, copy6.cfd, original.codazi);
    certification(original.codazi, original.cfd, original.cfd, payeeB, 2050);
    certification(copy6.codazi, copy6.cfd, copy6.cfd, payeeB, 2050);
    sxRow(head, QStringLiteral("001"), 71, 701);
    sxRow(original, QStringLiteral("001"), 0, 502);
    sxRow(copy6, QStringLiteral("001"), 0, 502);
    const MergeOutcome outcome = mergeBranches(
        database, head, {copy6}, totals,
        ticking([](rowchoice::Choice &ch) { ch.keepDeclaration(QStringLiteral("002")); }));
    ASSERT_TRUE(outcome.done);
    EXPECT_EQ(sxTicks(outcome.choice.sx), QStringLiteral("001+ 006-"));
    EXPECT_DOUBLE_EQ(sx(head, QStringLiteral("001"), QStringLiteral("SX_1")), 701);
    EXPECT_DOUBLE_EQ(sx(head, QStringLiteral("001"), QStringLiteral("SX_2")), 71);
    EXPECT_EQ(amountsByCompany(QStringLiteral("QUADROLDIP1"), QStringLiteral("LDIP1_1")),
              QStringList({"002:2050"}));
}

// Merger year: OMEGA (006) holds a February section ST line and a certification of its own; BETA's
// declarations 007 and 008 each hold a February line, KAPPA (009) a certification of the same
// payee. 007, 008 and 009 merged into 006 in one run: "Restano le righe di" for 008 keeps its line
// and drops BETA's other (007's), for 009 keeps its certification; OMEGA's own rows, which another
// code certified before the merge, stay whichever is pressed.
TEST_F(MergeMeetings, KeepingOneBranchOfAMergerYearLeavesTheAbsorbingDeclarantsOwnRows)
{
    const CompanyKey omega{QStringLiteral("006"), QStringLiteral("60000000006     ")};
    const CompanyKey beta1{QStringLiteral("007"), QStringLiteral("70000000007     ")};
    const CompanyKey beta2{QStringLiteral("008"), beta1.cfd};
    const CompanyKey kappa{QStringLiteral("009"), QStringLiteral("90000000009     ")};
    const struct
    {
        const char *keep;
        QStringList employees, lines; // "company:amount", every row of the archive
    } cases[] = {
        {"008", {"006:1000", "006:2000"}, {"006:20", "006:40"}},
        {"009", {"006:1000", "006:2000"}, {"006:20", "006:30", "006:40"}},
        {"007", {"006:1000", "006:2000"}, {"006:20", "006:30"}},
        {"006", {"006:1000", "006:2000"}, {"006:20", "006:30", "006:40"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keep);
        emptyOffice();
        for (const CompanyKey &k : {omega, beta1, beta2, kappa})
            cover(k);
        line(omega.codazi, omega.cfd, omega.cfd, QStringLiteral("022006"), 20);
        certification(omega.codazi, omega.cfd, omega.cfd, payeeB, 1000);
        line(beta1.codazi, beta1.cfd, beta1.cfd, QStringLiteral("022006"), 30);
        line(beta2.codazi, beta2.cfd, beta2.cfd, QStringLiteral("022006"), 40);
        certification(kappa.codazi, kappa.cfd, kappa.cfd, payeeB, 2000);

        const MergeOutcome outcome = mergeBranches(
            database, omega, {beta1, beta2, kappa}, totals, ticking([&](rowchoice::Choice &choice) {
                choice.keepDeclaration(QString::fromLatin1(c.keep));
            }));
        ASSERT_TRUE(outcome.done);
        ASSERT_EQ(asked.size(), 1);
        ASSERT_EQ(asked[0].groups.size(), 2);
        EXPECT_EQ(amountsByCompany(QStringLiteral("QUADROLDIP1"), QStringLiteral("LDIP1_1")),
                  c.employees);
        EXPECT_EQ(amountsByCompany(QStringLiteral("QUADROST"), QStringLiteral("ST_2")), c.lines);
    }
}

// Copy 009 of 002, loaded before 002's fiscal code was changed. Merged into 002, or into a third
// declaration 003: the copy's rows and section SX count as 002's for "Restano le righe di", and a
// press for either keeps its own rows and drops the other's, so that nothing is counted twice; the
// copy's section is never added where 002's is counted.
TEST_F(MergeMeetings, ACopyOfADeclarationGivenAnotherCodeIsItsOriginalsForTheButtons)
{
    const CompanyKey original{QStringLiteral("002"), QStringLiteral("22222222222     ")};
    const CompanyKey copy{QStringLiteral("009"), QStringLiteral("20000000002     ")};
    const CompanyKey third{QStringLiteral("003"), QStringLiteral("33333333333     ")};
    const struct
    {
        const char *what;
        CompanyKey absorbing;
        std::function<void(rowchoice::Choice &)> tick;
        QStringList employees, lines; // "company:amount", every row of the archive
        double sx;                    // row 001 of the absorbing declaration's section SX
    } cases[] = {
        {"into 002, the new rows then 002's",
         original,
         [](rowchoice::Choice &c) {
             c.untick(rowchoice::Row::Side::Held);
             c.keepDeclaration(QStringLiteral("002"));
         },
         {"002:1000"},
         {"002:50"},
         502},
        {"into 002, the copy's",
         original,
         [](rowchoice::Choice &c) { c.keepDeclaration(QStringLiteral("009")); },
         {"002:1000"},
         {"002:50"},
         502},
        {"into 003, as the window opens",
         third,
         [](rowchoice::Choice &) {},
         {"002:1000"},
         {"002:50"},
         0},
        {"into 003, every row then 002's",
         third,
         [](rowchoice::Choice &c) {
             c.keepAll();
             c.keepDeclaration(QStringLiteral("002"));
         },
         {"002:1000"},
         {"002:50"},
         0},
        {"into 003, every row then the copy's",
         third,
         [](rowchoice::Choice &c) {
             c.keepAll();
             c.keepDeclaration(QStringLiteral("009"));
         },
         {"003:1000"},
         {"003:50"},
         // 002's section stays counted where 002 stands: the copy's is not added.
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        emptyOffice();
        for (const CompanyKey &k : {original, copy, third})
            cover(k);
        loadedcopy::mark(database, copy.codazi, copy.cfd, original.codazi);
        for (const CompanyKey &k : {original, copy}) {
            certification(k.codazi, k.cfd, k.cfd, payeeB, 1000);
            line(k.codazi, k.cfd, k.cfd, QStringLiteral("012006"), 50);
            sxRow(k, QStringLiteral("001"), 502);
        }

        const MergeOutcome outcome =
            mergeBranches(database, c.absorbing, {copy}, totals, ticking(c.tick));
        ASSERT_TRUE(outcome.done);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(amountsByCompany(QStringLiteral("QUADROLDIP1"), QStringLiteral("LDIP1_1")),
                  c.employees);
        EXPECT_EQ(amountsByCompany(QStringLiteral("QUADROST"), QStringLiteral("ST_2")), c.lines);
        EXPECT_DOUBLE_EQ(sx(c.absorbing, QStringLiteral("001"), QStringLiteral("SX_2")), c.sx);
    }
}

// 007 is 002's file loaded again beside it: it takes in no declaration but 002. A real branch
// merged into it, alone or beside 002, is refused with nothing changed and nothing asked, and the
// words say where to merge.
TEST_F(MergeMeetings, ACopyTakesInNoDeclarationButItsOriginal)
{
    const CompanyKey original{QStringLiteral("002"), QStringLiteral("22222222222     ")};
    const CompanyKey copy{QStringLiteral("007"), original.cfd};
    const CompanyKey branch{QStringLiteral("003"), QStringLiteral("33333333333     ")};
    const CompanyKey sister{QStringLiteral("005"), original.cfd};
    const struct
    {
        const char *what;
        QList<CompanyKey> branches;
        const char *named;
    } cases[] = {
        {"a branch of another code", {branch}, "la dichiarazione 003 va accorpata nella 002"},
        {"a branch beside the original",
         {original, branch},
         "la dichiarazione 003 va accorpata nella 002"},
        {"a branch of the copy's code", {sister}, "la dichiarazione 005 va accorpata nella 002"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        emptyOffice();
        for (const CompanyKey &k : {original, copy, branch, sister})
            cover(k);
        loadedcopy::mark(database, copy.codazi, copy.cfd, original.codazi);
        certification(original.codazi, original.cfd, original.cfd, payeeB, 1000);
        certification(copy.codazi, copy.cfd, copy.cfd, payeeB, 1000);
        certification(branch.codazi, branch.cfd, branch.cfd, payeeB, 300);
        sxRow(branch, QStringLiteral("001"), 7);
        const QString before = snapshot();
        const QString refusal = copyTakesOnlyItsOriginal(database, copy, c.branches);
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("La dichiarazione 007 e' una copia della "
                                                      "dichiarazione 002: accorpare nella 002")))
            << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QLatin1String(c.named))) << refusal.toStdString();
        try {
            mergeBranches(database, copy, c.branches, totals, answering(Pick::All));
            ADD_FAILURE() << "merged";
        } catch (const MergeRefused &e) {
            EXPECT_EQ(QString::fromStdString(e.what()), refusal);
        }
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_EQ(snapshot(), before);
    }
    // Its original it takes in; the original takes in anything, and so does a copy whose original
    // went.
    EXPECT_TRUE(copyTakesOnlyItsOriginal(database, copy, {original}).isEmpty());
    EXPECT_TRUE(copyTakesOnlyItsOriginal(database, original, {copy, branch}).isEmpty());
    exec(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = ?"), {original.codazi});
    EXPECT_TRUE(copyTakesOnlyItsOriginal(database, copy, {branch}).isEmpty());
}

} // namespace
