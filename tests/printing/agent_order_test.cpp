// One order of a declaration's agents for every part of a print run: the employee and the
// self-employment work lists with their module numbers and ordinals, the pick list, the count of
// modules, the pages of section ST and the reconciliation forms all take the agents by fiscal
// code, an agent of the declarant's own fiscal code among the others. (The telematic file writes
// that agent first; the printed pages name their agent, so the print keeps one order of its own.)

#include "check/reconciliation.h"
#include "print_window_fixture.h"

using namespace printtest;
using namespace platform;
using Item = RecordingPrinter::Item;

namespace {

// The declarant 001 (CF_PERSON) presents three agents, entered in the order the file would carry
// them: 102 of the declarant's own fiscal code, 103 whose code sorts before it, 104 after it.
const QString BEFORE = QStringLiteral("BBBBBB70A01H501B");
const QString AFTER = QStringLiteral("ZZZZZZ70A01H501Z");
struct Party
{
    const char *codazi;
    QString cfs;
    QString employee;     // the payee of its employee certification
    QString selfEmployed; // the payee of its self-employment certification
};
// The order every part of the run is to follow. The declarant's payee is also the first payee of
// its agent of the same fiscal code: next to each other, the two certifications would share one
// module.
const Party PARTIES[] = {
    {"001", CF_PERSON, QStringLiteral("PPPPPP70A01H501P"), QStringLiteral("SSSSSA70A01H501A")},
    {"103", BEFORE, QStringLiteral("QQQQQQ70A01H501Q"), QStringLiteral("SSSSSB70A01H501B")},
    {"102", CF_PERSON, QStringLiteral("PPPPPP70A01H501P"), QStringLiteral("SSSSSC70A01H501C")},
    {"104", AFTER, QStringLiteral("RRRRRR70A01H501R"), QStringLiteral("SSSSSD70A01H501D")},
};
const QStringList IN_ORDER{"001", "103", "102", "104"};

class AgentOrderTest : public PrintWindowTest
{
public:
    void prepare() override
    {
        for (const char *codazi : {"102", "103", "104"}) {
            const Party &p = *std::find_if(std::begin(PARTIES), std::end(PARTIES),
                                           [&](const Party &q) { return q.codazi == codazi; });
            DATABASE.execute(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10, "
                                            "ASOST_11) VALUES (?, ?, '001', ' ')"),
                             {QString::fromLatin1(codazi), p.cfs});
        }
        for (const Party &p : PARTIES) {
            const QString codazi = QString::fromLatin1(p.codazi);
            DATABASE.execute(QStringLiteral("INSERT INTO PERCETTORI (CODAZI, CFP, PERC_1, PERC_2, "
                                            "PERC_11) VALUES (?, ?, 'COGNOME', 'NOME', 'D')"),
                             {codazi, p.employee});
            DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP1 (CODAZI, CFD, CFS, CFP, "
                                            "LDIP1_57) VALUES (?, ?, ?, ?, 'N')"),
                             {codazi, CF_PERSON, p.cfs, p.employee});
            DATABASE.execute(
                QStringLiteral("INSERT INTO PERCPARCELLE (CFP, APARC_1, APARC_2, APARC_4, "
                               "APARC_11) VALUES (?, ?, 'NOME', '19650312', '0000')"),
                {p.selfEmployed, QStringLiteral("PAYEE ") + codazi});
            DATABASE.execute(
                QStringLiteral("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP, LAUT_1, LAUT_2, "
                               "LAUT_3, LAUT_4, LAUT_14) VALUES (?, ?, ?, ?, 'A', '2006', ' 1 ', "
                               "100, 'N')"),
                {codazi, CF_PERSON, p.cfs, p.selfEmployed});
            DATABASE.execute(
                QStringLiteral("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2, ST_3, ST_4, "
                               "ST_5, ST_6, ST_7, ST_10, ST_12, ST_13, ST_14, ST_15) VALUES (?, "
                               "?, ?, '200601', 100, 100, 100, 100, 100, 'A', '1001', '0', '00', "
                               "'20060216', '0')"),
                {codazi, CF_PERSON, p.cfs});
        }
    }

    struct Listed
    {
        QStringList codazi;
        QList<double> modules;
        QStringList ordinals;
    };
    static Listed workTable()
    {
        Listed out;
        db::Recordset rs = DATABASE.openQuery(QStringLiteral(
            "SELECT CODAZI, NCOMUNICAZ, NCERTIF FROM TABAPPOSTAMPA ORDER BY rowid"));
        for (; !rs.eof(); rs.moveNext()) {
            out.codazi << rs.text(QStringLiteral("CODAZI"));
            out.modules << rs.value(QStringLiteral("NCOMUNICAZ")).toDouble();
            out.ordinals << rs.text(QStringLiteral("NCERTIF")).right(1);
        }
        rs.close();
        return out;
    }
    // The company code of each line of the pick list, from its key columns.
    QStringList picked()
    {
        QStringList out;
        for (const QString &line : lines(QStringLiteral("List4")))
            out << line.mid(172, 3);
        return out;
    }
};

TEST_F(AgentOrderTest, EveryPartOfAPrintRunTakesTheAgentsByFiscalCode)
{
    load();
    click(QStringLiteral("Option2_1"));
    txtest::clickLine(list(QStringLiteral("List3")), 0);

    // Each certification its own module: the declarant's and its namesake agent's are apart.
    click(QStringLiteral("Option4_0"));
    Listed listed = workTable();
    EXPECT_EQ(listed.codazi, IN_ORDER);
    EXPECT_EQ(listed.modules, (QList<double>{1, 2, 3, 4}));
    EXPECT_EQ(listed.ordinals, (QStringList{"1", "1", "1", "1"}));
    EXPECT_EQ(picked(), IN_ORDER);
    EXPECT_EQ(w().nmodulotot, 4);

    click(QStringLiteral("Option4_1"));
    listed = workTable();
    EXPECT_EQ(listed.codazi, IN_ORDER);
    EXPECT_EQ(listed.modules, (QList<double>{1, 2, 3, 4}));
    EXPECT_EQ(picked(), IN_ORDER);
    EXPECT_EQ(w().nmodulotot, 4);

    // The run of all declarations: the self-employment pages, then one job of section ST per
    // party.
    click(QStringLiteral("cmdselprec_1"));
    click(QStringLiteral("Option2_0"));
    txtest::doubleClickLine(list(QStringLiteral("List1")), 0);
    click(QStringLiteral("Check1_2"));
    click(QStringLiteral("Check1_3"));
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    ASSERT_EQ(office.dialogs.last().text, QStringLiteral("Stampa terminata"));
    const QList<RecordingPrinter::Job> jobs = rec.printer.endedJobs();
    ASSERT_EQ(jobs.size(), 5);
    QStringList payees;
    for (const RecordingPrinter::Page &page : jobs[0].pages)
        for (const Item &i : texts(page))
            if (i.text.startsWith(QStringLiteral("PAYEE ")))
                payees << i.text.mid(6, 3);
    EXPECT_EQ(payees, IN_ORDER);
    QStringList sections;
    for (const RecordingPrinter::Job &job : jobs.mid(1))
        sections << job.name;
    EXPECT_EQ(sections, (QStringList{"001_quadro_ST", "001_quadro_ST_" + BEFORE,
                                     "001_quadro_ST_" + CF_PERSON, "001_quadro_ST_" + AFTER}));

    // The reconciliation forms total the agents' certifications in the same order.
    for (const worklist::Result &agents : {reconciliation::agentsEmployees(QStringLiteral("001"),
                                                                           CF_PERSON),
                                           reconciliation::agentsSelfEmployed(
                                               QStringLiteral("001"), CF_PERSON)}) {
        QStringList codes;
        for (const worklist::Entry &e : agents.entries)
            codes << e.codazi;
        EXPECT_EQ(codes, IN_ORDER.mid(1));
    }
}

} // namespace
