// Records E and F: section ST of the declarant and of each agent twelve lines a module, with the
// agent block, the period and date swaps and the lines left out in truncated mode; section SX as
// one module with its regional lines and the rows kept for the end.

#include "section_flags.h"
#include "staging_fixture.h"

#include "platform/dialogs.h"
#include "tests/support/child_process.h"

#include <algorithm>

using namespace txtest;

namespace {

// Tests here fill QUADROST and ANAGSOSTITUTI with rows of the declarant CFD, stage section ST and
// read the staged records back by module and field code. In a code such as ST003002 the first
// three digits are the row and the last three the column; row 001 holds the agent block, so lines
// run from row 002 to 013.
class SectionSt : public StagingTest
{
protected:
    // A line of `owner` (its company code and fiscal code) for period 2006 and `month`.
    void stLine(const QString &codazi, const QString &cfs, int month, double withheld, double paid,
                QMap<QString, QVariant> more = {})
    {
        // QMap::insert replaces an existing key, so the company code, fiscal codes, period and two
        // amounts given as arguments win over the same keys in `more`.
        more.insert(QStringLiteral("CODAZI"), codazi);
        more.insert(QStringLiteral("CFD"), cf16(CFD));
        more.insert(QStringLiteral("CFS"), cf16(cfs));
        // The month is padded to two digits, so month 3 is stored as 200603; the record shows it
        // turned round, as 032006.
        more.insert(QStringLiteral("ST_1"), QStringLiteral("2006%1").arg(month, 2, 10, QChar('0')));
        more.insert(QStringLiteral("ST_2"), withheld);
        more.insert(QStringLiteral("ST_5"), paid);
        // The default tribute code goes in only when the caller gave none; an unconditional insert
        // would overwrite the 1040 of full() or the codes that tell repeated months apart.
        if (!more.contains(QStringLiteral("ST_10")))
            more.insert(QStringLiteral("ST_10"), QStringLiteral("1001"));
        addRow(QStringLiteral("QUADROST"), more);
    }
    void agent(const QString &codazi, const QString &cfs, const QString &events)
    {
        // ASOST_10 ties the agent to declaration 001. An agent stored with another value there is
        // not visited, and its lines stay out of the records.
        addRow(QStringLiteral("ANAGSOSTITUTI"), {{"CODAZI", codazi},
                                                 {"CFS", cf16(cfs)},
                                                 {"ASOST_10", QStringLiteral("001")},
                                                 {"ASOST_11", events}});
    }
    // Every column of a line filled.
    static QMap<QString, QVariant> full()
    {
        // With the period, the two amounts and these nine, a line fills twelve columns. The values
        // are chosen to show conversions: "nota" comes out in capitals, "5" as 05, and the date
        // 20060316 as 16032006.
        return {{"ST_3", 30.0},   {"ST_4", 40.0},        {"ST_6", 6.0},
                {"ST_7", "nota"}, {"ST_10", "1040"},     {"ST_12", "1"},
                {"ST_13", "5"},   {"ST_14", "20060316"}, {"ST_15", "1"}};
    }
};

TEST_F(SectionSt, ModulesOfTwelveLinesAcrossTheDeclarantAndItsAgents)
{
    for (int i = 1; i <= 13; ++i)
        stLine("001", CFD, (i - 1) % 12 + 1, 100 + i, 100 + i);
    const QString agentB = QStringLiteral("BBBBBB80A01H501U");
    agent("005", AGENT_CFS, "3");
    agent("006", agentB, "0");
    stLine("005", AGENT_CFS, 3, 50, 50, full());
    for (int i = 1; i <= 13; ++i)
        stLine("006", agentB, (i - 1) % 12 + 1, 10 + i, 10 + i, full());
    // An agent of another declaration is not visited.
    addRow("ANAGSOSTITUTI", {{"CODAZI", "007"}, {"CFS", cf16("ZZZ")}, {"ASOST_10", "002"}});
    // The fiscal code ZZZ occurs nowhere else in the data, so searching the whole records for it
    // at the end shows whether this line slipped in.
    stLine("007", "ZZZ", 1, 5, 5);

    stage(only(&PartChoices::sectionSt));
    const QStringList records = staged();
    for (const QString &r : records) {
        expectWellFormed(r);
        EXPECT_EQ(field(r, 1, 1), "E");
        EXPECT_EQ(field(r, 2, 16), cf16(CFD));
        EXPECT_EQ(field(r, 30, 16), QString(16, ' ')) << "no payee in record E";
    }
    const auto byModule = modules(records);
    // Modules 1 and 2 are the declarant's thirteen lines, module 3 is agent 005, and modules 4 and
    // 5 are the thirteen lines of agent 006. A new agent starts a new module even when the one
    // before has free rows.
    ASSERT_EQ(byModule.keys(), (QList<int>{1, 2, 3, 4, 5}));

    const auto m1 = fieldsOf(byModule[1]);
    EXPECT_EQ(m1.value("ST002001"), right16("012006")) << "period written month then year";
    EXPECT_EQ(m1.value("ST002002"), right16("101"));
    // Ordered by period: the thirteenth line (January) comes second, December last.
    EXPECT_EQ(m1.value("ST003002"), right16("113"));
    EXPECT_EQ(m1.value("ST013002"), right16("111"));
    EXPECT_FALSE(m1.contains("ST001001"));
    // A line made without extra columns gives four fields: period, withheld, paid and tribute
    // code. Empty columns take no slot, and a second declarant module has no row 001.
    EXPECT_EQ(fieldsOf(byModule[2]).keys(),
              (QStringList{"ST002001", "ST002002", "ST002005", "ST002009"}))
        << "the thirteenth line opens module 2";
    EXPECT_EQ(fieldsOf(byModule[2]).value("ST002001"), right16("122006"));

    const auto m3 = fieldsOf(byModule[3]);
    EXPECT_EQ(m3.value("ST001001"), left16(AGENT_CFS));
    EXPECT_EQ(m3.value("ST001002"), right16("3"));
    EXPECT_EQ(m3.value("ST002001"), right16("032006"));
    EXPECT_EQ(m3.value("ST002003"), right16("30"));
    EXPECT_EQ(m3.value("ST002007"), right16("1")) << "late payment box";
    EXPECT_EQ(m3.value("ST002008"), left16("NOTA"));
    EXPECT_EQ(m3.value("ST002009"), left16("1040"));
    EXPECT_EQ(m3.value("ST002010"), right16("1")) << "treasury box";
    EXPECT_EQ(m3.value("ST002011"), right16("05"));
    EXPECT_EQ(m3.value("ST002012"), right16("16032006")) << "payment date day, month, year";

    // Agent B: 1 agent field (its events code "0" is left out) and 12 full lines = 145 slots,
    // over two records of module 4; its thirteenth line alone in module 5, without agent block.
    ASSERT_EQ(byModule[4].size(), 2);
    // The first record takes 75 slots and the other 70 go on in a second record under the same
    // module number, so a module may span records.
    EXPECT_EQ(slotsOf(byModule[4][0]).size(), 75);
    EXPECT_EQ(slotsOf(byModule[4][1]).size(), 70);
    const auto m4 = fieldsOf(byModule[4]);
    EXPECT_EQ(m4.value("ST001001"), left16(agentB));
    EXPECT_FALSE(m4.contains("ST001002"));
    EXPECT_TRUE(m4.contains("ST013012"));
    const auto m5 = fieldsOf(byModule[5]);
    EXPECT_FALSE(m5.contains("ST001001"));
    // Agent B's amounts run from 11 to 23. The second January line, 23, sorts near the front, so
    // the line pushed into module 5 is December's, 10 + 12 = 22.
    EXPECT_EQ(m5.value("ST002002"), right16("22"));
    for (const QString &r : records)
        EXPECT_FALSE(r.contains("ZZZ"));
    // The fourth letter stands for section ST and turns to S when it is staged; the SX tests below
    // look at the fifth in the same way.
    EXPECT_EQ(MODULIAZIENDA.value(0), "NNNSN");
}

// An agent of the declarant's own fiscal code has no agent block to set its lines apart: they go
// on in the declarant's run of modules, numbered on from the declarant's last row, twelve a
// module, and the next agent's block opens the module after them.
TEST_F(SectionSt, AnAgentOfTheDeclarantsOwnFiscalCodeGoesOnInTheDeclarantsModules)
{
    struct Case
    {
        int declarantLines, agentLines;
    };
    // The pairs sit around the module limit: no declarant line at all, a module filled exactly so
    // that the agent's line opens the next (12 and 1), and runs that reach a third module (13 and
    // 13, 25 and 1).
    const Case cases[] = {{0, 2}, {1, 1}, {1, 13}, {12, 1}, {13, 13}, {25, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("declarant %1 lines, agent 030 %2")
                         .arg(c.declarantLines)
                         .arg(c.agentLines)
                         .toStdString());
        // The cases share one database, so rows left from the case before would add lines and
        // agents to this one.
        for (const char *table : {"QUADROST", "ANAGSOSTITUTI"})
            DATABASE.execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        // Code 030 sorts after 005, yet its lines are expected before those of 005, because they
        // continue the declarant's run.
        agent("030", CFD, "0");
        agent("005", AGENT_CFS, "0");
        // Past twelve lines an owner's months come round again under another tribute code.
        const auto lines = [this](const char *codazi, const QString &cfs, int count, int from) {
            // Amounts identify the lines: the declarant's start at 100, agent 030's at 500 and
            // agent 005's is 900, and the counts used are too small for the ranges to meet. For n
            // = 12 the month is January again and the tribute code 1002.
            for (int n = 0; n < count; ++n)
                stLine(codazi, cfs, n % 12 + 1, from + n, from + n,
                       {{"ST_10", QString::number(1001 + n / 12)}});
        };
        lines("001", CFD, c.declarantLines, 100);
        lines("030", CFD, c.agentLines, 500);
        lines("005", AGENT_CFS, 1, 900);

        stage(only(&PartChoices::sectionSt));
        const auto byModule = modules(staged());
        // The withholdings of the lines in the order of modules and rows, the agent's last.
        QList<int> written;
        QStringList places, expectedPlaces;
        // Both maps iterate in ascending key order, so the walk follows module number, then row,
        // without sorting.
        for (auto m = byModule.cbegin(); m != byModule.cend(); ++m) {
            const auto fields = fieldsOf(*m);
            for (auto f = fields.cbegin(); f != fields.cend(); ++f) {
                // Keeps the withheld column of the lines. Row 001 is skipped because its column
                // 002 is the agent's events code, not an amount.
                if (f.key().mid(5) != QLatin1String("002") || f.key().mid(2, 3) == "001")
                    continue;
                written << f.value().trimmed().toInt();
                places << QStringLiteral("%1/%2").arg(m.key()).arg(f.key().mid(2, 3));
            }
        }
        const int ownLines = c.declarantLines + c.agentLines;
        // Places are counted from k = 0 with rows starting at 002: k = 11 is 1/013 and k = 12 is
        // 2/002.
        for (int k = 0; k < ownLines; ++k)
            expectedPlaces
                << QStringLiteral("%1/%2").arg(k / 12 + 1).arg(k % 12 + 2, 3, 10, QLatin1Char('0'));
        // Rounds the line count up to whole modules and takes the next one. With 13 lines, 24 / 12
        // + 1 gives module 3; with 26 lines, 37 / 12 + 1 gives module 4.
        const int agentModule = (ownLines + 11) / 12 + 1;
        expectedPlaces << QStringLiteral("%1/002").arg(agentModule);
        EXPECT_EQ(places, expectedPlaces);
        // The size must hold before going on, since the split below relies on it and last() needs
        // a list that is not empty.
        ASSERT_EQ(written.size(), ownLines + 1);
        QList<int> declarant = written.mid(0, c.declarantLines);
        QList<int> agent030 = written.mid(c.declarantLines, c.agentLines);
        // Within one owner the lines come by period, not in the order they were added: thirteen
        // lines would start with 100 and 112. Sorting checks that none is lost or doubled, while
        // the split before it checks that the two owners do not mix.
        std::sort(declarant.begin(), declarant.end());
        std::sort(agent030.begin(), agent030.end());
        for (int n = 0; n < c.declarantLines; ++n)
            EXPECT_EQ(declarant.value(n), 100 + n);
        for (int n = 0; n < c.agentLines; ++n)
            EXPECT_EQ(agent030.value(n), 500 + n);
        EXPECT_EQ(written.last(), 900);
        // The only agent block is agent 005's.
        for (auto m = byModule.cbegin(); m != byModule.cend(); ++m)
            EXPECT_EQ(fieldsOf(*m).value("ST001001"),
                      m.key() == agentModule ? left16(AGENT_CFS) : QString())
                << "module " << m.key();
    }
}

// A line under the declarant's company code with another CFS than the declarant's, or under an
// agent's code with another CFS than the agent's, is in no record E: the run names it.
TEST_F(SectionSt, LinesOfAnotherCfsAreNamedRatherThanPassedOver)
{
    agent("005", AGENT_CFS, "0");
    stLine("001", CFD, 1, 10, 10);
    stLine("005", AGENT_CFS, 2, 20, 20);
    stLine("001", "55555555555", 3, 30, 30);
    stLine("005", CFD, 4, 40, 40);
    stage(only(&PartChoices::sectionSt));
    EXPECT_EQ(modules(staged()).size(), 2) << "the declarant's line and the agent's";
    // The period is padded to 16 characters while it still holds %1. The marker is as long as the
    // two-digit month that replaces it, so the width stays right after arg().
    const QString head = "001 " + cf16(CFD) + " Quadro ST " + QString("2006%1").leftJustified(16);
    // The whole list is compared, so the two lines with the right CFS must not be named, and the
    // declarant's message must come before the agent's.
    EXPECT_EQ(CERTIFICATIESCLUSI,
              (QStringList{head.arg("03") +
                               " codice fiscale sostituto 55555555555 diverso dal dichiarante",
                           head.arg("04") + " ditta 005: codice fiscale sostituto " + CFD +
                               " diverso da quello del sostituto"}));
}
TEST_F(SectionSt, LinesBelowOneEuroInTruncatedModeAndNot)
{
    struct Case
    {
        int notTruncated;
        double withheld, paid;
        bool written;
        // An empty string here means that the field is absent. Truncation drops the cents, so 1.99
        // becomes 1, and 0.50 or 0.99 becomes nothing; a line goes only when both amounts vanish.
        // Without truncation 0.50 stays as 0,50, but a zero is still left out.
        QString col2, col5;
    } cases[] = {
        {0, 0.50, 0, false, {}, {}},
        {0, 0.50, 1, true, {}, right16("1")},
        {0, 1.99, 0.99, true, right16("1"), {}},
        {1, 0.50, 0, true, right16("0,50"), {}},
        {1, 0.50, 1, true, right16("0,50"), right16("1,00")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.notTruncated << " " << c.withheld << " " << c.paid);
        DATABASE.execute("DELETE FROM QUADROST");
        stLine("001", CFD, 5, c.withheld, c.paid);
        SWNONTRONCATI = c.notTruncated;
        stage(only(&PartChoices::sectionSt));
        const auto fields = fieldsOf(staged());
        EXPECT_EQ(fields.contains("ST002001"), c.written);
        EXPECT_EQ(fields.value("ST002002"), c.col2);
        EXPECT_EQ(fields.value("ST002005"), c.col5);
    }
}

TEST_F(SectionSt, SkippedDeclarantLinesLeaveModuleOneUnusedAndAnAgentBlockAlone)
{
    stLine("001", CFD, 1, 0.2, 0.3);
    agent("005", AGENT_CFS, "2");
    stLine("005", AGENT_CFS, 1, 0.1, 0);
    stage(only(&PartChoices::sectionSt));
    const QStringList records = staged();
    ASSERT_EQ(records.size(), 1);
    // The declarant's only line is dropped, both amounts being under one euro, yet the agent still
    // gets module 2: the first number stays reserved for the declarant even with no record.
    EXPECT_EQ(field(records[0], 18, 8), "00000002");
    // The agent's line is dropped too, but its block is still written, with fiscal code and events
    // code.
    EXPECT_EQ(fieldsOf(records).keys(), (QStringList{"ST001001", "ST001002"}));
}

TEST_F(SectionSt, AnyErrorButAMissingValueIsShownWithTheStepAndEndsTheProgram)
{
    // The null ST_6 must pass without a message, while the text in the numeric ST_3 of the second
    // line raises error 13. A single box therefore shows that only the second line failed.
    stLine("001", CFD, 1, 10, 10, {{"ST_6", QVariant()}});
    stLine("001", CFD, 2, 10, 10, {{"ST_3", "abc"}});
    // The error ends the program, so staging runs in a child process, which keeps the test itself
    // alive; the box is answered with OK.
    const ChildResult child =
        runInChild([this] { stage(only(&PartChoices::sectionSt)); }, {platform::vbOK});
    EXPECT_TRUE(child.ended);
    EXPECT_FALSE(child.returned);
    ASSERT_EQ(child.boxes.size(), 1);
    EXPECT_EQ(child.boxes[0].text, QStringLiteral("13 Tipo non corrispondente") + platform::CR +
                                       "Creazione quadro ST - Contattare Veldorant servizi");
    EXPECT_EQ(child.boxes[0].title, "txsend");
    EXPECT_EQ(child.boxes[0].icon, platform::vbCritical);
}

class SectionSx : public StagingTest
{
protected:
    // The 31 rows of the section, all zero; `set` fills boxes of row `seq`.
    void section(const QMap<int, QMap<QString, QVariant>> &set)
    {
        for (int seq = 1; seq <= 31; ++seq) {
            QMap<QString, QVariant> row{{"CODAZI", "001"},
                                        {"CFD", cf16(CFD)},
                                        {"SEQ", QStringLiteral("%1").arg(seq, 3, 10, QChar('0'))}};
            // The three tick boxes hold text and default to "0". The caller's boxes are inserted
            // afterwards, so a "1" given for row 1 replaces the default.
            if (seq == 1)
                for (const char *box : {"SX_8", "SX_9", "SX_10"})
                    row.insert(box, "0");
            const QMap<QString, QVariant> boxes = set.value(seq);
            for (auto it = boxes.begin(); it != boxes.end(); ++it)
                row.insert(it.key(), it.value());
            addRow("QUADROSX", row);
        }
    }
};

TEST_F(SectionSx, EveryBoxFilledGivesThreeRecordsOfModuleOneInLineOrder)
{
    QMap<int, QMap<QString, QVariant>> set;
    for (int i :
         {1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26})
        set[1].insert(QStringLiteral("SX_%1").arg(i), 1000.0 + i);
    for (const char *box : {"SX_8", "SX_9", "SX_10"})
        set[1].insert(box, "1");
    // Each value tells its origin: row 3, box 5 holds 35. That box comes out as SX006004, since
    // rows from 002 on move down three lines and their boxes, starting at SX_2, move back one
    // column.
    for (int seq = 2; seq <= 31; ++seq)
        for (int i = 2; i <= 7; ++i)
            set[seq].insert(QStringLiteral("SX_%1").arg(i), seq * 10.0 + i);
    section(set);
    stage(only(&PartChoices::sectionSx));

    const QStringList records = staged();
    ASSERT_EQ(records.size(), 3);
    QStringList codes;
    for (const QString &r : records) {
        expectWellFormed(r);
        EXPECT_EQ(field(r, 1, 1), "F");
        EXPECT_EQ(field(r, 18, 8), "00000001");
        for (const Slot &s : slotsOf(r))
            codes << s.code;
    }
    // Row 1 gives 23 amounts and 3 ticks, and the other 30 rows six boxes each: 26 + 180 = 206
    // slots, in three records.
    EXPECT_EQ(codes.size(), 206);
    EXPECT_EQ(codes.first(), "SX001001");
    EXPECT_EQ(codes.at(4), "SX004001");
    EXPECT_EQ(codes.at(10), "SX005001");
    // The 30 regional rows take positions 10 to 189, lines SX005 to SX034. The ticks follow at
    // 190, and the remaining boxes of row 1 come after them, so row 1 is written in two pieces
    // around the regional rows.
    EXPECT_EQ(codes.at(10 + 179), "SX034006");
    EXPECT_EQ(codes.mid(190, 3), (QStringList{"SX035001", "SX035002", "SX035003"}));
    EXPECT_EQ(codes.last(), "SX041006");
    const auto fields = fieldsOf(records);
    EXPECT_EQ(fields.value("SX001002"), right16("1011"));
    EXPECT_EQ(fields.value("SX006004"), right16("35")) << "row 003 is line SX6";
    EXPECT_EQ(fields.value("SX041002"), right16("1025")) << "SX_25 before SX_26 and SX_21";
    EXPECT_EQ(fields.value("SX041004"), right16("1021"));
    EXPECT_EQ(MODULIAZIENDA.value(0), "NNNNS");
}

TEST_F(SectionSx, WhatIsWrittenOfSmallAndNegativeSections)
{
    struct Case
    {
        const char *what;
        QMap<int, QMap<QString, QVariant>> set;
        int notTruncated;
        // Comparing whole maps also catches extra fields. In the case with 0.99 and 2.5 the
        // section is written, but only the 2 appears, because the other amount truncates to
        // nothing.
        QMap<QString, QString> expected; // empty: no record F
    } cases[] = {
        {"all zero", {}, 0, {}},
        {"sum zero", {{1, {{"SX_1", 100.0}, {"SX_2", -100.0}}}}, 0, {}},
        {"only negative", {{3, {{"SX_4", -5.0}}}}, 0, {}},
        {"only SA", {{1, {{"SX_9", "1"}}}}, 0, {{"SX035002", right16("1")}}},
        {"below one truncated",
         {{1, {{"SX_17", 0.99}, {"SX_1", 2.5}}}},
         0,
         {{"SX001001", right16("2")}}},
        {"below one not truncated", {{1, {{"SX_17", 0.99}}}}, 1, {{"SX039001", right16("0,99")}}},
        {"regional line", {{3, {{"SX_5", 1000.0}}}}, 0, {{"SX006004", right16("1000")}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DATABASE.execute("DELETE FROM QUADROSX");
        section(c.set);
        SWNONTRONCATI = c.notTruncated;
        stage(only(&PartChoices::sectionSx));
        const QStringList records = staged();
        EXPECT_EQ(records.isEmpty(), c.expected.isEmpty());
        EXPECT_EQ(fieldsOf(records), c.expected);
    }
}

// Whether the declaration has a section SX is one test, the signed sum of its boxes: the cover
// page's mark (which record B announces), record F and the run's part flags agree, also where
// amounts cancel out to the cent, with their decimals kept.
TEST_F(SectionSx, TheMarkRecordBRecordFAndThePartFlagsFollowTheSignedSum)
{
    struct Case
    {
        const char *what;
        QMap<int, QMap<QString, QVariant>> set;
        // The cent cases turn on binary rounding: 0.1 + 0.2 - 0.3 in doubles leaves a tiny
        // remainder instead of zero and must count as nothing, whereas 0.1 + 0.2 - 0.29 leaves a
        // real cent and must be filed.
        bool filed;
    } cases[] = {
        {"all zero", {}, false},
        {"two boxes of the totals row that cancel out",
         {{1, {{"SX_1", 100.0}, {"SX_11", -100.0}}}},
         false},
        {"cents that cancel out over three rows",
         {{2, {{"SX_2", 0.1}}}, {3, {{"SX_2", 0.2}}}, {4, {{"SX_2", -0.3}}}},
         false},
        {"an amount", {{1, {{"SX_25", 5.0}}}}, true},
        {"a ticked box alone", {{1, {{"SX_10", "1"}}}}, true},
        {"amounts that leave a cent",
         {{2, {{"SX_3", 0.1}}}, {3, {{"SX_3", 0.2}}}, {4, {{"SX_3", -0.29}}}},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DATABASE.execute("DELETE FROM QUADROSX");
        DATABASE.execute("DELETE FROM FRONTESPIZIO");
        // The cover page row is added before the flags are set and the records staged, as the mark
        // is kept there and record B takes it from there.
        addRow("FRONTESPIZIO", {{"CODAZI", "001"}, {"CFD", cf16(CFD)}});
        section(c.set);
        setSectionSxFlags(DATABASE, "001", cf16(CFD));
        EXPECT_EQ(sectionSxPresent(DATABASE, "001", cf16(CFD)), c.filed);
        // Decimals are kept because the last case consists of amounts below one euro, which
        // truncation would drop from record F.
        SWNONTRONCATI = 1;
        PartChoices parts;
        parts.cover = parts.sectionSx = true;
        parts.sendType = 1;
        stage(parts);
        QStringList records = staged();
        ASSERT_FALSE(records.isEmpty());
        // Record B comes first; once it is taken off, whatever is left belongs to section SX, so
        // an empty list means no record F.
        const QString b = records.takeFirst();
        EXPECT_EQ(field(b, 1, 1), "B");
        EXPECT_EQ(field(b, 814, 1), c.filed ? "1" : "0") << "record B's mark";
        EXPECT_EQ(records.isEmpty(), !c.filed) << "record F";
        // The first letter is S in both outcomes because the cover is staged each time; only the
        // fifth follows the section.
        EXPECT_EQ(MODULIAZIENDA.value(0), c.filed ? "SNNNS" : "SNNNN");
    }
}

} // namespace
