// The lists of a print are read while other programs work on the same database: a selective run
// on another workstation may move an agent from one declaration to another half-way through them.
// Every list of txprint and of txprintchk must then hold the database as it was before the move
// or as it is after it, never part of each: the agent's certifications listed and also named as
// left out, or neither. The other program's commit is let in before each statement that a list
// runs in turn, by the engine's own tracing of this connection, so every place where a commit
// could fall between two reads is tried, whatever the timing.

#include "check/reconciliation.h"
#include "check_fixture.h"
#include "tests/db/other_connection.h"

#include <functional>
#include <sqlite3.h>

using namespace checktest;

namespace {

const QString A = QStringLiteral("AAAAAA00A00A000A");
const QString B = QStringLiteral("BBBBBB00B00B000B");
const QString AGENT = QStringLiteral("AGENTEA000000001");

// A list as the test compares it: the certifications taken, by their SEQ, and the rows named.
struct Listed
{
    QList<qint64> taken;
    QStringList named;
    bool operator==(const Listed &) const = default;
};

void PrintTo(const Listed &l, std::ostream *os)
{
    *os << "taken";
    for (qint64 seq : l.taken)
        *os << ' ' << seq;
    *os << " named " << l.named.join(QStringLiteral(" | ")).toStdString();
}

Listed listed(const QList<worklist::Result> &lists)
{
    Listed out;
    for (const worklist::Result &list : lists) {
        for (const worklist::Entry &e : list.entries)
            out.taken << e.seq.toLongLong();
        out.named << list.leftOut;
    }
    return out;
}

// Runs `sql` on the year database through a connection of its own just before this connection
// starts its `at`-th statement, once; counts the statements started.
class CommitBefore
{
public:
    CommitBefore(int at, const char *sql) : at(at), sql(sql)
    {
        sqlite3_trace_v2(DATABASE.handle(), SQLITE_TRACE_STMT, &CommitBefore::started, this);
    }
    ~CommitBefore() { sqlite3_trace_v2(DATABASE.handle(), 0, nullptr, nullptr); }
    CommitBefore(const CommitBefore &) = delete;
    CommitBefore &operator=(const CommitBefore &) = delete;

    int statements = 0;
    bool committed = false;

private:
    static int started(unsigned, void *context, void *, void *)
    {
        auto *self = static_cast<CommitBefore *>(context);
        if (++self->statements == self->at)
            self->committed = dbtest::runElsewhere(DATABASE.path(), self->sql);
        return 0;
    }

    int at;
    const char *sql;
};

// Agent 101 leaves declaration 001 for 003, as a selective run moves it: the registry links it to
// 003 and its certifications are written under 003's fiscal code, while those it had under 001
// stay there.
const char *const MOVE =
    "BEGIN IMMEDIATE;"
    "UPDATE ANAGSOSTITUTI SET ASOST_10 = '003' WHERE CODAZI = '101';"
    "INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP, LAUT_14) SELECT CODAZI, 'VRDLGU60B02F205X', "
    "CFS, CFP, LAUT_14 FROM QUADROLAUT WHERE CODAZI = '101';"
    "COMMIT;";
const char *const BACK = "BEGIN IMMEDIATE;"
                         "UPDATE ANAGSOSTITUTI SET ASOST_10 = '001' WHERE CODAZI = '101';"
                         "DELETE FROM QUADROLAUT WHERE CODAZI = '101' AND CFD = 'VRDLGU60B02F205X';"
                         "COMMIT;";

struct Case
{
    const char *list;
    std::function<QList<worklist::Result>()> read;
};

const Case CASES[] = {
    {"txprint, employee certifications",
     [] { return QList{worklist::employee(QStringLiteral("001"), CF_PERSON)}; }},
    {"txprint, self-employment certifications",
     [] { return QList{worklist::selfEmployment(QStringLiteral("001"), CF_PERSON, true)}; }},
    {"txprintchk, employee forms",
     [] {
         const auto [own, agents] =
             reconciliation::employeePasses(QStringLiteral("001"), CF_PERSON);
         return QList{own, agents};
     }},
    {"txprintchk, self-employment forms",
     [] {
         const auto [own, agents] =
             reconciliation::selfEmployedPasses(QStringLiteral("001"), CF_PERSON);
         return QList{own, agents};
     }},
};

class MovingAgent : public OfficeTest
{
public:
    void SetUp() override
    {
        OfficeTest::SetUp();
        printtest::insertCover(QStringLiteral("001"), CF_PERSON, QStringLiteral("ROSSI"));
        printtest::insertCover(QStringLiteral("003"), CF_OTHER, QStringLiteral("BETA SPA"));
        addPayee(QStringLiteral("001"), A, QStringLiteral("D"));
        addEmployee(QStringLiteral("001"), CF_PERSON, CF_PERSON, A);
        addSelfEmployed(QStringLiteral("001"), CF_PERSON, CF_PERSON, A);
        addAgent(QStringLiteral("101"), AGENT, QStringLiteral("001"));
        addPayee(QStringLiteral("101"), B, QStringLiteral("D"));
        for (int i = 0; i < 3; ++i) {
            addEmployee(QStringLiteral("101"), CF_PERSON, AGENT, B);
            addSelfEmployed(QStringLiteral("101"), CF_PERSON, AGENT, B);
        }
        DATABASE.execute(QStringLiteral("INSERT INTO PERCPARCELLE (CFP, APARC_1) VALUES (?, ?)"),
                         {B, QStringLiteral("BIANCHI")});
        DATABASE.execute(QStringLiteral("INSERT INTO PERCPARCELLE (CFP, APARC_1) VALUES (?, ?)"),
                         {A, QStringLiteral("ALBINI")});
    }
};

TEST_F(MovingAgent, EveryListHoldsTheDatabaseBeforeOrAfterTheMoveWhole)
{
    for (const Case &c : CASES) {
        SCOPED_TRACE(c.list);
        const Listed before = listed(c.read());
        ASSERT_TRUE(dbtest::runElsewhere(DATABASE.path(), MOVE));
        const Listed after = listed(c.read());
        ASSERT_TRUE(dbtest::runElsewhere(DATABASE.path(), BACK));
        ASSERT_NE(before, after) << "the move changes what the list holds";
        ASSERT_EQ(after.taken.size() + 3, before.taken.size());
        ASSERT_EQ(after.named.size(), 3);

        // The statements one whole list runs: the move goes in before each of them in turn.
        int statements = 0;
        {
            CommitBefore none(0, MOVE);
            c.read();
            statements = none.statements;
        }
        ASSERT_GT(statements, 3);
        for (int at = 1; at <= statements; ++at) {
            SCOPED_TRACE(at);
            Listed got;
            bool committed = false;
            {
                CommitBefore move(at, MOVE);
                got = listed(c.read());
                committed = move.committed;
            }
            EXPECT_TRUE(got == before || got == after) << ::testing::PrintToString(got);
            if (committed) {
                ASSERT_TRUE(dbtest::runElsewhere(DATABASE.path(), BACK));
            }
        }
    }
}

} // namespace
