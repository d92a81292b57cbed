// The lists a company's forms total: its own certifications and its agents', in the order of the
// walk, with the module numbers that the progress and the heads show.

#include "check_fixture.h"

using namespace checktest;
using namespace reconciliation;

namespace {

const QString A = QStringLiteral("AAAAAA00A00A000A");
const QString B = QStringLiteral("BBBBBB00B00B000B");
const QString HEIR = QStringLiteral("EEEEEE00E00E000E");
const QString AGENT1 = QStringLiteral("AGENTEA000000001");
const QString AGENT2 = QStringLiteral("AGENTEB000000002");

struct Row
{
    double module;
    QString codazi, cfs, cfp, printed;
    bool operator==(const Row &) const = default;
};

void PrintTo(const Row &r, std::ostream *os)
{
    *os << r.module << ' ' << r.codazi.toStdString() << ' ' << r.cfs.toStdString() << ' '
        << r.cfp.toStdString() << ' ' << r.printed.toStdString();
}

QList<Row> rows(const worklist::Result &list)
{
    QList<Row> out;
    for (const worklist::Entry &e : list.entries)
        out.append({e.module, e.codazi, e.cfs, e.cfp, e.printed});
    return out;
}

class CheckListTest : public OfficeTest
{
public:
    void SetUp() override
    {
        OfficeTest::SetUp();
        const QString own = QStringLiteral("001");
        addPayee(own, B, QStringLiteral("C"));
        addPayee(own, A, QStringLiteral("X")); // deceased: walked like the others
        addPayee(own, HEIR, QStringLiteral("E"), A);
        addEmployee(own, CF_PERSON, CF_PERSON, A, {}, QStringLiteral("S"));
        addEmployee(own, CF_PERSON, CF_PERSON, B, {}, QStringLiteral("   "));
        addEmployee(own, CF_PERSON, CF_PERSON, A, {}, QStringLiteral("?"));
        addEmployee(own, CF_PERSON, CF_PERSON, HEIR);
        addEmployee(own, CF_PERSON, CF_PERSON, HEIR);
        addEmployee(own, CF_PERSON, CF_PERSON, A);
        // Another declarant's certification of the same company is not the company's: it is the
        // other declaration's.
        addEmployee(own, CF_OTHER, CF_OTHER, B);
        DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES (?, ?)"),
                         {own, CF_OTHER});

        addAgent(QStringLiteral("102"), AGENT2, own);
        addAgent(QStringLiteral("101"), AGENT1, own);
        addPayee(QStringLiteral("101"), A, QStringLiteral("C"));
        addPayee(QStringLiteral("102"), B, QStringLiteral("C"));
        addPayee(QStringLiteral("102"), HEIR, QStringLiteral("E"), B);
        addEmployee(QStringLiteral("101"), CF_PERSON, AGENT1, A);
        addEmployee(QStringLiteral("101"), CF_PERSON, AGENT1, A);
        addEmployee(QStringLiteral("102"), CF_PERSON, AGENT2, HEIR);
        addEmployee(QStringLiteral("102"), CF_PERSON, AGENT2, B);
    }
};

TEST_F(CheckListTest, OwnEmployeesCountOncePerPayeeAndOncePerHeirsCertification)
{
    const worklist::Result list = ownEmployees(QStringLiteral("001"), CF_PERSON);
    const QString own = QStringLiteral("001");
    const QList<Row> expected = {
        {1, own, CF_PERSON, A, QStringLiteral("S")},
        {1, own, CF_PERSON, A, QStringLiteral("?")},
        {1, own, CF_PERSON, A, QStringLiteral("N")},
        {2, own, CF_PERSON, HEIR, QStringLiteral("N")},
        {3, own, CF_PERSON, HEIR, QStringLiteral("N")},
        {4, own, CF_PERSON, B, QStringLiteral("N")},
    };
    EXPECT_EQ(rows(list), expected);
    EXPECT_EQ(list.modules, 4);
}

TEST_F(CheckListTest, AgentsEmployeesComeAgentByAgentOneModuleEach)
{
    const worklist::Result list = agentsEmployees(QStringLiteral("001"), CF_PERSON);
    const QList<Row> expected = {
        {1, QStringLiteral("101"), AGENT1, A, QStringLiteral("N")},
        {2, QStringLiteral("101"), AGENT1, A, QStringLiteral("N")},
        {3, QStringLiteral("102"), AGENT2, B, QStringLiteral("N")},
        {4, QStringLiteral("102"), AGENT2, HEIR, QStringLiteral("N")},
    };
    EXPECT_EQ(rows(list), expected);
    EXPECT_EQ(list.modules, 4);
    EXPECT_TRUE(agentsEmployees(QStringLiteral("002"), CF_COMPANY).entries.isEmpty());
}

TEST_F(CheckListTest, SelfEmploymentCertificationsCountOneEachWhoeverThePayee)
{
    addSelfEmployed(QStringLiteral("001"), CF_PERSON, CF_PERSON, B, {}, QStringLiteral("S"));
    addSelfEmployed(QStringLiteral("001"), CF_PERSON, CF_PERSON, A);
    addSelfEmployed(QStringLiteral("001"), CF_PERSON, CF_PERSON, HEIR); // no registry needed
    addSelfEmployed(QStringLiteral("101"), CF_PERSON, AGENT1, A);
    addSelfEmployed(QStringLiteral("102"), CF_PERSON, AGENT2, A);
    const QString own = QStringLiteral("001");
    const worklist::Result mine = ownSelfEmployed(own, CF_PERSON);
    EXPECT_EQ(rows(mine), (QList<Row>{{1, own, CF_PERSON, A, QStringLiteral("N")},
                                      {2, own, CF_PERSON, B, QStringLiteral("S")},
                                      {3, own, CF_PERSON, HEIR, QStringLiteral("N")}}));
    EXPECT_EQ(mine.modules, 3);
    const worklist::Result agents = agentsSelfEmployed(own, CF_PERSON);
    EXPECT_EQ(rows(agents),
              (QList<Row>{{1, QStringLiteral("101"), AGENT1, A, QStringLiteral("N")},
                          {2, QStringLiteral("102"), AGENT2, A, QStringLiteral("N")}}));
}

TEST_F(CheckListTest, AFiscalCodeWithAQuoteIsAValueNotSql)
{
    const QString odd = QStringLiteral("O'NEIL0000000000");
    addPayee(QStringLiteral("001"), odd, QStringLiteral("C"));
    addEmployee(QStringLiteral("001"), CF_PERSON, CF_PERSON, odd);
    const worklist::Result list = ownEmployees(QStringLiteral("001"), CF_PERSON);
    ASSERT_EQ(list.entries.size(), 7);
    EXPECT_EQ(list.entries.last().cfp, odd);
}

} // namespace

// The walk of payees passes over a payee without a type (neither a payee nor an heir), an heir
// whose deceased payee is not there and a payee missing from the registry: their certifications
// are not totalled, and each is named with the reason, as the certifications' print names them.
TEST_F(CheckListTest, CertificationsTheWalkDoesNotReachAreNamedWithTheReason)
{
    const QString untyped = QStringLiteral("NNNNNN00N00N000N");
    const QString orphan = QStringLiteral("OOOOOO00O00O000O");
    const QString unknown = QStringLiteral("UUUUUU00U00U000U");
    addPayee(QStringLiteral("001"), untyped);
    addPayee(QStringLiteral("101"), untyped);
    // No type at all, as a payee stored without one holds it.
    DATABASE.execute(QStringLiteral("UPDATE PERCETTORI SET PERC_11 = NULL WHERE CFP = ?"),
                     {untyped});
    addPayee(QStringLiteral("102"), orphan, QStringLiteral("E"), unknown);
    addEmployee(QStringLiteral("001"), CF_PERSON, CF_PERSON, untyped);
    addEmployee(QStringLiteral("001"), CF_PERSON, CF_PERSON, unknown);
    addEmployee(QStringLiteral("101"), CF_PERSON, AGENT1, untyped);
    addEmployee(QStringLiteral("102"), CF_PERSON, AGENT2, orphan);
    const QString head = QStringLiteral("001 ") + CF_PERSON + QStringLiteral(" Lav.Dip. ");

    const worklist::Result mine = ownEmployees(QStringLiteral("001"), CF_PERSON);
    EXPECT_EQ(mine.entries.size(), 6) << "as without them";
    EXPECT_EQ(mine.modules, 4);
    EXPECT_EQ(mine.leftOut,
              (QStringList{head + untyped + QStringLiteral(" tipo percettore mancante"),
                           head + unknown + QStringLiteral(" percettore non in anagrafica")}));
    const worklist::Result agents = agentsEmployees(QStringLiteral("001"), CF_PERSON);
    EXPECT_EQ(agents.entries.size(), 4);
    EXPECT_EQ(agents.leftOut,
              (QStringList{head + untyped + QStringLiteral(" ditta 101: tipo percettore mancante"),
                           head + orphan +
                               QStringLiteral(" ditta 102: erede senza percettore deceduto ") +
                               unknown}));
}

// An agent of the company now presented by another declaration leaves its certifications under the
// company's fiscal code, where no walk reaches them: the declarant's lists name them, saying what
// happened.
TEST_F(CheckListTest, AMovedAgentsCertificationsLeftUnderTheDeclarationItLeftAreNamed)
{
    const QString moved = QStringLiteral("AGENTEC000000003");
    addAgent(QStringLiteral("103"), moved, QStringLiteral("009"));
    addEmployee(QStringLiteral("103"), CF_PERSON, moved, A);
    addSelfEmployed(QStringLiteral("103"), CF_PERSON, moved, B);
    const QString head = QStringLiteral("001 ") + CF_PERSON;
    const QString reason = QStringLiteral(" ditta 103: sostituto ") + moved +
                           QStringLiteral(" presentato da altra dichiarazione (ditta 009)");
    EXPECT_EQ(ownEmployees(QStringLiteral("001"), CF_PERSON).leftOut,
              QStringList{head + QStringLiteral(" Lav.Dip. ") + A + reason});
    EXPECT_EQ(ownSelfEmployed(QStringLiteral("001"), CF_PERSON).leftOut,
              QStringList{head + QStringLiteral(" Lav.Aut. ") + B + reason});
}

// An agent's certifications left under the company's fiscal code once its registry row went (with
// the declaration that presented it) carry a company code that no agent and no cover page holds:
// no walk and no window reaches them, and the declarant's lists name them.
TEST_F(CheckListTest, CertificationsOfACompanyCodeNobodyHoldsAreNamed)
{
    const QString gone = QStringLiteral("AGENTED000000004");
    addEmployee(QStringLiteral("104"), CF_PERSON, gone, A);
    addSelfEmployed(QStringLiteral("104"), CF_PERSON, gone, B);
    // Under another declarant's code: that one's to name, if anyone's.
    addEmployee(QStringLiteral("104"), CF_OTHER, gone, B);
    const QString head = QStringLiteral("001 ") + CF_PERSON;
    const QString reason =
        QStringLiteral(" ditta 104: codice ditta senza anagrafica (sostituto ") + gone + u')';
    EXPECT_EQ(ownEmployees(QStringLiteral("001"), CF_PERSON).leftOut,
              QStringList{head + QStringLiteral(" Lav.Dip. ") + A + reason});
    EXPECT_EQ(ownSelfEmployed(QStringLiteral("001"), CF_PERSON).leftOut,
              QStringList{head + QStringLiteral(" Lav.Aut. ") + B + reason});
}

// A certification under the declarant's company code that carries another fiscal code as CFS, or
// under an agent's company code with a CFS other than the agent's, is in no owner's walk: the
// declarant's lists name it, of either kind.
TEST_F(CheckListTest, CertificationsOfAnotherCfsUnderTheDeclarantsCodeAreNamed)
{
    const QString other = QStringLiteral("55555555555     ");
    addEmployee(QStringLiteral("001"), CF_PERSON, other, B);
    addSelfEmployed(QStringLiteral("001"), CF_PERSON, other, A);
    // Under agent 101's code: the other agent's fiscal code, and the declarant's.
    addEmployee(QStringLiteral("101"), CF_PERSON, AGENT2, B);
    addSelfEmployed(QStringLiteral("101"), CF_PERSON, CF_PERSON, A);
    const QString reason = QStringLiteral(" codice fiscale sostituto 55555555555 diverso dal "
                                          "dichiarante");
    const QString head = QStringLiteral("001 ") + CF_PERSON;
    const worklist::Result employees = ownEmployees(QStringLiteral("001"), CF_PERSON);
    EXPECT_EQ(employees.entries.size(), 6) << "as without it";
    EXPECT_EQ(
        employees.leftOut,
        (QStringList{head + QStringLiteral(" Lav.Dip. ") + B + reason,
                     head + QStringLiteral(" Lav.Dip. ") + B +
                         QStringLiteral(" ditta 101: codice fiscale sostituto "
                                        "AGENTEB000000002 diverso da quello del sostituto")}));
    EXPECT_EQ(ownSelfEmployed(QStringLiteral("001"), CF_PERSON).leftOut,
              (QStringList{head + QStringLiteral(" Lav.Aut. ") + A + reason,
                           head + QStringLiteral(" Lav.Aut. ") + A +
                               QStringLiteral(" ditta 101: codice fiscale sostituto ") + CF_PERSON +
                               QStringLiteral(" diverso da quello del sostituto")}));
    EXPECT_EQ(agentsEmployees(QStringLiteral("001"), CF_PERSON).entries.size(), 4)
        << "as without it";
    EXPECT_TRUE(agentsEmployees(QStringLiteral("001"), CF_PERSON).leftOut.isEmpty());
}
