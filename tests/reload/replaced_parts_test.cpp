// A load over a declaration replaces a part (section ST, the employee certifications, the
// self-employment certifications) only for the parties the file carries it for: the declarant,
// with its agents of its own fiscal code, and each agent whose field the part has. A part the
// file lacks, or lacks for a party, stays as the archive holds it, and the cover page's marks
// follow the lines that stand.

#include "load.h"
#include "payee_counts.h"

#include "import_fixture.h"
#include "shared_state.h"
#include "tests/support/temp_archive.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

const QString CFD = QStringLiteral("01234567890     ");
const QString AGENT = QStringLiteral("09876543210     ");
const QString OTHER = QStringLiteral("11223344556     ");
const QString P1 = QStringLiteral("RSSMRA80A01H501U");
const QString OLD = QStringLiteral("BNCLGU75B02F205X");

// Who stands under each company code of the declaration: the declarant, two agents, and an agent
// of the declarant's own fiscal code.
struct Owner
{
    const char *codazi;
    const QString &cfs;
};
const Owner OWNERS[] = {{"001", CFD}, {"002", AGENT}, {"003", OTHER}, {"004", CFD}};

enum Part { St, Employee, SelfEmployment };
const char *const PART_NAMES[] = {"section ST", "employee certifications", "fees"};

class ReplacedParts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        office.openYearDatabase();
        fill();
    }

    // The declaration's cover page, its agents and one row of each part under each company code
    // that the file never carries: a period, a payee of its own.
    static void fill()
    {
        DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3, FR_45, "
                                        "FR_66, FR_74) VALUES ('001', ?, 'ALFA', '1', '1', '1')"),
                         {CFD});
        int seq = 900;
        for (const Owner &o : OWNERS) {
            const QString codazi = QString::fromLatin1(o.codazi);
            ++seq;
            if (codazi != QLatin1String("001"))
                DATABASE.execute(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, "
                                                "ASOST_10) VALUES (?, ?, '001')"),
                                 {codazi, o.cfs});
            DATABASE.execute(QStringLiteral("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) "
                                            "VALUES (?, ?, ?, '200501', 10)"),
                             {codazi, CFD, o.cfs});
            DATABASE.execute(QStringLiteral("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP, "
                                            "LAUT_4) VALUES (?, ?, ?, ?, 10)"),
                             {codazi, CFD, o.cfs, OLD});
            for (int part = 1; part <= 4; ++part)
                DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP%1 (CODAZI, CFD, CFS, CFP, "
                                                "SEQ) VALUES (?, ?, ?, ?, ?)")
                                     .arg(part),
                                 {codazi, CFD, o.cfs, OLD, seq});
        }
    }

    // One staged slot of a record: its type, code and value, and for records G and H the
    // payee and the certification's number.
    void stage(QChar type, const QString &code, const QString &value)
    {
        ++servizio;
        DATABASE.execute(QStringLiteral("INSERT INTO SUPPMAGNETICO (CAMPO, CFD, CFS, CFP, SEQ, "
                                        "SERVIZIO) VALUES (?, ?, ?, ?, ?, ?)"),
                         {QString(type) + code + value.leftJustified(16), CFD, CFD,
                          type == QLatin1Char('E') ? QVariant() : QVariant(P1),
                          type == QLatin1Char('E') ? QVariant() : QVariant(QStringLiteral("1")),
                          QStringLiteral("%1").arg(servizio, 20, 10, QLatin1Char('0'))});
    }

    // The rows of a part of the party `cfs` (the declarant, or an agent after its field).
    void stagePart(Part part, const QString &cfs)
    {
        struct Staged
        {
            QChar type;
            const char *agentField;
            std::pair<const char *, const char *> fields[2];
        };
        static const Staged STAGED[] = {
            {QLatin1Char('E'), "ST001001", {{"ST002001", "012007"}, {"ST002002", "5"}}},
            {QLatin1Char('G'), "DA000000", {{"DA001002", "ROSSI"}, {"DB001001", "1000"}}},
            {QLatin1Char('H'), "AU000000", {{"AU001002", "ROSSI"}, {"AU001021", "100"}}},
        };
        const Staged &staged = STAGED[part];
        if (cfs != CFD)
            stage(staged.type, QString::fromLatin1(staged.agentField), cfs);
        for (const auto &[code, value] : staged.fields)
            stage(staged.type, QString::fromLatin1(code), QString::fromLatin1(value));
    }

    void load()
    {
        reload::LoadContext context;
        context.CODAZICARICO = QStringLiteral("001");
        context.CFDCARICO = CFD;
        context.listLine = QStringLiteral("- Dic. da acquisire - ") + CFD + QStringLiteral(" ALFA");
        reload::RICARICAMOD770(DATABASE, context);
    }

    // Whether the archive's own row of the part under the company code stands.
    static bool stands(Part part, const char *codazi)
    {
        const QString code = QString::fromLatin1(codazi);
        switch (part) {
        case St:
            return count(QStringLiteral("QUADROST"), QStringLiteral("ST_1 = '200501'"), code) == 1;
        case SelfEmployment:
            return count(QStringLiteral("QUADROLAUT"), QStringLiteral("CFP = ?"), code, OLD) == 1;
        case Employee: {
            int tables = 0;
            for (int n = 1; n <= 4; ++n)
                tables += count(QStringLiteral("QUADROLDIP%1").arg(n), QStringLiteral("CFP = ?"),
                                code, OLD);
            EXPECT_TRUE(tables == 0 || tables == 4) << codazi << ": a certification in part";
            return tables == 4;
        }
        }
        return false;
    }

    static int count(const QString &table, const QString &where, const QString &codazi,
                     const QVariant &value = {})
    {
        QVariantList params{codazi};
        if (value.isValid())
            params << value;
        return DATABASE
            .scalar(
                QStringLiteral("SELECT count(*) FROM %1 WHERE CODAZI = ? AND %2").arg(table, where),
                params)
            .toInt();
    }

    txtest::TempArchive office;
    int servizio = 0;
};

TEST_F(ReplacedParts, OnlyThePartiesTheFileCarriesAPartForLoseTheirRowsOfIt)
{
    struct Case
    {
        const char *name;
        // What the file carries: a part, for the declarant (CFD) or an agent.
        QList<std::pair<Part, QString>> file;
        // The company codes whose own row of each part goes: the others' stand.
        QStringList replaced[3];
    };
    const Case cases[] = {
        {"section ST of the declarant alone: its agent of its own fiscal code is written among "
         "its rows",
         {{St, CFD}},
         {{"001", "004"}, {}, {}}},
        {"section ST of agent 002 alone: the declarant's lines stay",
         {{St, AGENT}},
         {{"002"}, {}, {}}},
        {"no section ST, fees of the declarant: every ST line stays",
         {{SelfEmployment, CFD}},
         {{}, {}, {"001", "004"}}},
        {"employee certifications of agent 003 and fees of agent 002",
         {{Employee, OTHER}, {SelfEmployment, AGENT}},
         {{}, {"003"}, {"002"}}},
        {"every part of the declarant and of agent 003",
         {{St, CFD},
          {St, OTHER},
          {Employee, CFD},
          {Employee, OTHER},
          {SelfEmployment, CFD},
          {SelfEmployment, OTHER}},
         {{"001", "004", "003"}, {"001", "004", "003"}, {"001", "004", "003"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases) {
            for (const char *table : {"FRONTESPIZIO", "ANAGSOSTITUTI", "QUADROST", "QUADROLAUT",
                                      "QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4",
                                      "SUPPMAGNETICO", "PERCETTORI", "PERCPARCELLE"})
                DATABASE.execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
            fill();
        }
        for (const auto &[part, cfs] : c.file)
            stagePart(part, cfs);
        load();
        for (const Part part : {St, Employee, SelfEmployment})
            for (const Owner &o : OWNERS)
                EXPECT_EQ(stands(part, o.codazi),
                          !c.replaced[part].contains(QString::fromLatin1(o.codazi)))
                    << PART_NAMES[part] << " of " << o.codazi;
        // A line stands under the declaration in every case: the section is present.
        EXPECT_EQ(
            DATABASE.scalar(QStringLiteral("SELECT FR_45 || FR_66 || FR_74 FROM FRONTESPIZIO"))
                .toString(),
            QStringLiteral("111"));
    }
}


// Agent 002's fee of payee P1 is in the file; declaration 009, of another fiscal code, presents
// agent 019 of 002's fiscal code with a fee of P1 too (the same company reported by two
// declarants). Loaded over 001, the fee would be filed twice under one certifying code: the load
// shows both before it stores anything, and keeps what the clerk keeps. With nothing met it asks
// nothing.
TEST_F(ReplacedParts, ALoadShowsTheRowsItsFiscalCodesCertifyInAnotherDeclaration)
{
    const QString gamma = QStringLiteral("55555555555     ");
    enum class Answer { All, DropHeld, DropBrought, Stop };
    struct Case
    {
        const char *name;
        Answer answer;
        bool met; // 009 presents agent 019 with its fee
        int loadedFees, elsewhereFees;
    };
    const Case cases[] = {
        {"nothing met", Answer::All, false, 1, 0},
        {"both kept", Answer::All, true, 1, 1},
        {"019's fee unticked", Answer::DropHeld, true, 1, 0},
        {"the file's fee unticked", Answer::DropBrought, true, 0, 1},
        {"Annulla", Answer::Stop, true, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *table : {"FRONTESPIZIO", "ANAGSOSTITUTI", "QUADROST", "QUADROLAUT",
                                  "QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4",
                                  "SUPPMAGNETICO", "PERCETTORI", "PERCPARCELLE"})
            DATABASE.execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        fill();
        if (c.met) {
            DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES "
                                            "('009', ?, 'GAMMA')"),
                             {gamma});
            DATABASE.execute(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) "
                                            "VALUES ('019', ?, '009')"),
                             {AGENT});
            DATABASE.execute(QStringLiteral("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP, "
                                            "LAUT_4) VALUES ('019', ?, ?, ?, 100)"),
                             {gamma, AGENT, P1});
        }
        stagePart(SelfEmployment, AGENT);
        reload::LoadContext context;
        context.CODAZICARICO = QStringLiteral("001");
        context.CFDCARICO = CFD;
        context.listLine = QStringLiteral("- Dic. da acquisire - ") + CFD + QStringLiteral(" ALFA");
        QList<rowchoice::Choice> asked;
        context.ask = [&](rowchoice::Choice &choice) {
            asked << choice;
            for (rowchoice::Group &g : choice.groups)
                for (rowchoice::Row &r : g.rows)
                    r.stays = !((c.answer == Answer::DropHeld &&
                                 r.side == rowchoice::Row::Side::Held) ||
                                (c.answer == Answer::DropBrought &&
                                 r.side == rowchoice::Row::Side::Brought));
            return c.answer != Answer::Stop;
        };
        reload::RICARICAMOD770(DATABASE, context);
        ASSERT_EQ(asked.size(), c.met ? 1 : 0);
        if (c.met) {
            ASSERT_EQ(asked[0].groups.size(), 1);
            QStringList who;
            for (const rowchoice::Row &r : asked[0].groups[0].rows)
                who << r.who;
            // Each row names the declaration it stands in, as the list of declarations offers
            // it: the file's agent 002 is the loaded declaration 001's.
            EXPECT_EQ(who, (QStringList{QStringLiteral("ditta 019, dich. 009"),
                                        QStringLiteral("dal file, ditta 002, dich. 001")}));
            const QStringList offered = rowchoice::declarations(asked[0]);
            EXPECT_EQ(offered, (QStringList{QStringLiteral("009"), QStringLiteral("001")}));
            // The reload speaks of its file, not of an import.
            const QString words = rowchoice::windowWords(asked[0]).join(u' ');
            EXPECT_TRUE(words.contains(QStringLiteral("e le nuove, dal file")) &&
                        words.contains(QStringLiteral("una nuova non viene caricata")))
                << words.toStdString();
            EXPECT_FALSE(words.contains(QStringLiteral("import"))) << words.toStdString();
            if (c.answer == Answer::DropBrought) {
                EXPECT_TRUE(rowchoice::outcomeLines(context.met)
                                .contains(QStringLiteral("   dal file, ditta 002, dich. 001 "
                                                         "lordo 100,00: non caricata")))
                    << rowchoice::outcomeLines(context.met).join(u'\n').toStdString();
            }
        }
        EXPECT_EQ(context.stopped, c.answer == Answer::Stop);
        EXPECT_EQ(count(QStringLiteral("QUADROLAUT"), QStringLiteral("CFP = ?"),
                        QStringLiteral("002"), P1),
                  c.loadedFees);
        EXPECT_EQ(count(QStringLiteral("QUADROLAUT"), QStringLiteral("CFP = ?"),
                        QStringLiteral("019"), P1),
                  c.elsewhereFees);
        // Stopped, the archive's own fee of 002 stands as it was; loaded, the file's replaced it.
        EXPECT_EQ(stands(SelfEmployment, "002"), c.answer == Answer::Stop);
        // The cover page counts what the declaration holds, not what the file carried: a fee
        // of the file left out is not among them.
        const auto counters = [] {
            QStringList values;
            for (const char *f : payeecount::SELF_EMPLOYMENT_COUNTERS)
                values << DATABASE
                              .scalar(QStringLiteral("SELECT %1 FROM FRONTESPIZIO WHERE CODAZI "
                                                     "= '001'")
                                          .arg(QLatin1String(f)))
                              .toString();
            return values;
        };
        const QStringList stored = counters();
        if (!context.stopped) {
            db::Transaction recounting(DATABASE);
            payeecount::recountBoth(DATABASE, QStringLiteral("001"), CFD);
            EXPECT_EQ(stored, counters());
            recounting.rollback();
        }
    }
}

// A load the clerk could be asked about runs once, as a load with nobody to ask does, where
// nothing elsewhere in the archive can meet what the file brings: no declaration of a fiscal code
// that certifies its rows but the declarant's own, no agent of such a code that a declaration of
// another fiscal code presents. Where something meets, the clerk is asked as ever. How many times
// the load ran shows in the rows the connection wrote, rolled back or stored.
TEST_F(ReplacedParts, ALoadWhereNothingCanMeetRunsOnce)
{
    const QString gamma = QStringLiteral("55555555555     ");
    struct Case
    {
        const char *name;
        // Whose fee of P1 the file carries: the declarant's (CFD) or agent 002's (AGENT).
        QString carried;
        // What the archive holds beside declaration 001.
        QStringList archive;
        bool asked;
    };
    const QString copyOfDeclarant =
        QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES ('005', '%1', 'COPIA')")
            .arg(CFD);
    const auto presentedBy = [](const QString &presenter, const QString &cfdOfPresenter,
                                const QString &agent) {
        return QStringList{
            QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES ('%1', '%2', "
                           "'ALTRA')")
                .arg(presenter, cfdOfPresenter),
            QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES ('019', '%1', "
                           "'%2')")
                .arg(agent, presenter),
            QStringLiteral("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP, LAUT_4) VALUES ('019', "
                           "'%1', '%2', '%3', 100)")
                .arg(cfdOfPresenter, agent, P1)};
    };
    const Case cases[] = {
        {"an agent's fee, nothing beside", AGENT, {}, false},
        {"the declarant's fee, nothing beside", CFD, {}, false},
        {"a copy of the declaration beside it", AGENT, {copyOfDeclarant}, false},
        {"the copy presents the agent with its fee", AGENT,
         QStringList{copyOfDeclarant} + presentedBy(QStringLiteral("005"), CFD, AGENT).mid(1),
         false},
        {"another declarant presents the agent with its fee", AGENT,
         presentedBy(QStringLiteral("009"), gamma, AGENT), true},
        {"another declarant presents the declarant as its agent, with its fee", CFD,
         presentedBy(QStringLiteral("009"), gamma, CFD), true},
        {"the agent's own declaration holds its fee",
         AGENT,
         {QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES ('009', '%1', "
                         "'BETA')")
              .arg(AGENT),
          QStringLiteral("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP, LAUT_4) VALUES ('009', "
                         "'%1', '%1', '%2', 100)")
              .arg(AGENT, P1)},
         true},
    };
    const QStringList tables{QStringLiteral("FRONTESPIZIO"), QStringLiteral("ANAGSOSTITUTI"),
                             QStringLiteral("QUADROLAUT"), QStringLiteral("PERCPARCELLE")};
    // The rows this connection wrote into the tables the load writes, stored or rolled back.
    const auto written = [&tables] {
        quint64 rows = 0;
        for (const QString &table : tables)
            rows += DATABASE.tableStamp(table).tableWrites;
        return rows;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The same load with nobody to ask, then as the window asks.
        quint64 writes[2] = {};
        int asked = 0;
        for (const bool window : {false, true}) {
            for (const char *table : {"FRONTESPIZIO", "ANAGSOSTITUTI", "QUADROST", "QUADROLAUT",
                                      "QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4",
                                      "SUPPMAGNETICO", "PERCETTORI", "PERCPARCELLE"})
                DATABASE.execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
            fill();
            for (const QString &sql : c.archive)
                DATABASE.execute(sql);
            stagePart(SelfEmployment, c.carried);
            reload::LoadContext context;
            context.CODAZICARICO = QStringLiteral("001");
            context.CFDCARICO = CFD;
            context.listLine =
                QStringLiteral("- Dic. da acquisire - ") + CFD + QStringLiteral(" ALFA");
            if (window)
                context.ask = [&asked](rowchoice::Choice &) {
                    ++asked;
                    return true;
                };
            const quint64 before = written();
            reload::RICARICAMOD770(DATABASE, context);
            writes[window] = written() - before;
            EXPECT_EQ(context.SWCARICATO, 1);
        }
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        ASSERT_GT(writes[0], 0u);
        // Asked, the load ran once to show the rows and once to store them.
        EXPECT_EQ(writes[1], writes[0] * (c.asked ? 2 : 1));
        // The file's fee stands, whoever else's does.
        EXPECT_EQ(count(QStringLiteral("QUADROLAUT"), QStringLiteral("CFP = ?"),
                        c.carried == CFD ? QStringLiteral("001") : QStringLiteral("002"), P1),
                  1);
    }
}

} // namespace
