// A file carries each certification once: a copy the reload loaded beside its original stays out
// of the run wherever the original stands now (under another fiscal code, merged into another
// declaration) and is named with its original, a copy whose original was deleted is written, and
// the run names what its files carry twice, read from the rows it wrote: under one certifying
// code, under a declaration's code of before a correction and its new one, once from a copy and
// once from its original.

#include "branch/branch_merge.h"
#include "cascades.h"
#include "left_out.h"
#include "staging_fixture.h"
#include "work_list.h"
#include "work_list_queries.h"

using namespace txtest;

namespace {

const QString ALFA = QStringLiteral("01234567890");
const QString BETA = QStringLiteral("09876543210");
const QString GAMMA = QStringLiteral("05555555550");
const QString PAYEE = QStringLiteral("FRRLSN91A41F205U");
const QString FEE_PAYEE = QStringLiteral("12345678903");
const QString PERIOD = QStringLiteral("052006");

class FiledOnce : public StagingTest
{
protected:
    static void cover(const QString &codazi, const QString &cfd, const QString &name)
    {
        addRow("FRONTESPIZIO", {{"CODAZI", codazi}, {"CFD", cf16(cfd)}, {"FR_3", name}});
    }
    static void agent(const QString &codazi, const QString &cfs, const QString &presenter)
    {
        addRow(
            "ANAGSOSTITUTI",
            {{"CODAZI", codazi}, {"CFS", cf16(cfs)}, {"ASOST_10", presenter}, {"ASOST_11", "0"}});
    }
    // A certification of PAYEE, a fee of FEE_PAYEE and a section ST line of PERIOD under the
    // company code, its declarant and the code that certifies them; `times` the amounts.
    static void rows(const QString &codazi, const QString &cfd, const QString &cfs,
                     double times = 1)
    {
        if (!DATABASE.scalar(QStringLiteral("SELECT 1 FROM PERCETTORI WHERE CODAZI = ?"), {codazi})
                 .isValid())
            addRow("PERCETTORI", {{"CODAZI", codazi},
                                  {"CFP", cf16(PAYEE)},
                                  {"PERC_11", "D"},
                                  {"PERC_1", "FERRARI"},
                                  {"PERC_2", "ALESSANDRA"}});
        const QMap<QString, QVariant> key{
            {"CODAZI", codazi}, {"CFD", cf16(cfd)}, {"CFS", cf16(cfs)}, {"CFP", cf16(PAYEE)}};
        QMap<QString, QVariant> first = key;
        first.insert("LDIP1_1", 1000.0 * times);
        addRow("QUADROLDIP1", first);
        const QVariant seq = DATABASE.scalar(QStringLiteral("SELECT max(SEQ) FROM QUADROLDIP1"));
        for (const char *table : {"QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"}) {
            QMap<QString, QVariant> part = key;
            part.insert("SEQ", seq);
            addRow(QString::fromLatin1(table), part);
        }
        if (!DATABASE
                 .scalar(QStringLiteral("SELECT 1 FROM PERCPARCELLE WHERE CFP = ?"),
                         {cf16(FEE_PAYEE)})
                 .isValid())
            addRow("PERCPARCELLE",
                   {{"CFP", cf16(FEE_PAYEE)}, {"APARC_1", "BIANCHI"}, {"APARC_2", "STUDIO"}});
        addRow("QUADROLAUT", {{"CODAZI", codazi},
                              {"CFD", cf16(cfd)},
                              {"CFS", cf16(cfs)},
                              {"CFP", cf16(FEE_PAYEE)},
                              {"LAUT_4", 500.0 * times}});
        addRow("QUADROST", {{"CODAZI", codazi},
                            {"CFD", cf16(cfd)},
                            {"CFS", cf16(cfs)},
                            {"ST_1", PERIOD},
                            {"ST_2", 100.0 * times}});
    }
    // The reload's record of the cover page (codazi, cfd) as a copy of `original`.
    static void copyOf(const QString &codazi, const QString &cfd, const QString &original)
    {
        DATABASE.execute(QStringLiteral("INSERT INTO CARICATIDAFILE (CODAZI, CFD, ORIGINALE) "
                                        "VALUES (?, ?, ?)"),
                         {codazi, cf16(cfd), original});
    }
    // The declaration lines of the cover pages of the codes, as the window lists them.
    static QStringList chosen(const QStringList &codes)
    {
        QStringList lines;
        for (const QString &codazi : codes)
            lines << codazi + u' ' +
                         DATABASE
                             .scalar(
                                 QStringLiteral("SELECT CFD FROM FRONTESPIZIO WHERE CODAZI = ?"),
                                 {codazi})
                             .toString()
                             .trimmed()
                             .leftJustified(16) +
                         QStringLiteral(" DITTA ") + codazi;
        return lines;
    }
    void run(const QStringList &codes)
    {
        stage(PartChoices{true, true, true, true, false, 1}, chosen(codes));
    }
    // The company codes the staged records belong to.
    static QStringList stagedCompanies()
    {
        QStringList codes;
        db::Recordset rs = DATABASE.openQuery(
            QStringLiteral("SELECT DISTINCT CODAZI FROM SUPPMAGNETICO ORDER BY CODAZI"));
        for (; !rs.eof(); rs.moveNext())
            codes << rs.text(QStringLiteral("CODAZI"));
        rs.close();
        return codes;
    }
    static QString copyLine(const QString &codazi, const QString &cfd, const QString &original,
                            const QString &copyName, const QString &originalName)
    {
        return codazi + u' ' + cfd.leftJustified(16) + u' ' +
               QStringLiteral("copia della dichiarazione ") + original +
               QStringLiteral(": non scritta, accorparla o cancellarla (copia: ") + copyName +
               QStringLiteral("; originale ") + original + QStringLiteral(": ") + originalName +
               u')';
    }
};

// A copy (009) of ALFA's declaration 001 stays out of the run while its original stands, named
// with its own name and its original's: as loaded, after "Cambia C.F." of the original (the copy
// keeps the code of before), after the original was merged into another declaration; it is named
// with the declaration holding its original's rows, and no line names its rows as filed twice. Once
// the original is deleted the copy is a declaration of its own and is written.
TEST_F(FiledOnce, ACopyIsLeftOutWhileItsOriginalStandsWhereverItStands)
{
    const struct
    {
        const char *what;
        std::function<void()> step;
        QStringList written, copies;
    } cases[] = {
        {"as loaded", [] {}, {"001"}, {copyLine("009", ALFA, "001", "ALFA COPIA", "ALFA SRL")}},
        {"the original given another fiscal code",
         [] { cover::CAMBIACF(DATABASE, "001", cf16(ALFA), cf16(BETA)); },
         {"001"},
         {copyLine("009", ALFA, "001", "ALFA COPIA", "ALFA SRL")}},
        {"the original merged into another declaration",
         [] {
             branch::SxTotals totals;
             ASSERT_TRUE(branch::mergeBranches(DATABASE, {"004", cf16(GAMMA)},
                                               {{"001", cf16(ALFA)}}, totals)
                             .done);
         },
         {"004"},
         {copyLine("009", ALFA, "004", "ALFA COPIA", "GAMMA SPA")}},
        {"the original deleted",
         [] { ASSERT_TRUE(cover::deleteDeclaration(DATABASE, "001", cf16(ALFA))); },
         {"009"},
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO"));
        DATABASE.execute(QStringLiteral("DELETE FROM CARICATIDAFILE"));
        for (const char *table :
             {"PERCETTORI", "PERCPARCELLE", "QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3",
              "QUADROLDIP4", "QUADROLAUT", "QUADROST", "ANAGSOSTITUTI"})
            DATABASE.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        cover("001", ALFA, "ALFA SRL");
        cover("009", ALFA, "ALFA COPIA");
        cover("004", GAMMA, "GAMMA SPA");
        rows("001", ALFA, ALFA);
        rows("009", ALFA, ALFA);
        copyOf("009", ALFA, "001");
        c.step();
        QStringList codes{"009"};
        for (const QString &other : c.written)
            if (!codes.contains(other))
                codes << other;
        resetTelematicState();
        run(codes);
        EXPECT_EQ(stagedCompanies(), c.written);
        EXPECT_EQ(DICHIARAZIONICOPIA, c.copies);
        EXPECT_TRUE(DICHIARAZIONISTESSOCF.isEmpty())
            << DICHIARAZIONISTESSOCF.join(u'\n').toStdString();
        EXPECT_TRUE(CERTIFICATIDUEVOLTE.isEmpty())
            << leftout::filedTwiceLines(CERTIFICATIDUEVOLTE).join(u'\n').toStdString();
    }
}

// A head office (001) and its real branch (005) of one fiscal code, and a copy (009) of the
// branch: the copy is named as a copy, not as a declaration of the shared code, and the merge the
// box advises for that code leaves it out.
TEST_F(FiledOnce, ACopyLeftOutIsNoDeclarationOfTheSharedCode)
{
    cover("001", ALFA, "ALFA SRL");
    cover("005", ALFA, "ALFA SRL FILIALE BARI");
    cover("009", ALFA, "ALFA SRL FILIALE BARI");
    for (const char *codazi : {"001", "005", "009"})
        rows(QString::fromLatin1(codazi), ALFA, ALFA);
    copyOf("009", ALFA, "005");
    run({"009", "005", "001"});
    EXPECT_EQ(stagedCompanies(), QStringList{"001"});
    const QString copy =
        copyLine("009", ALFA, "005", "ALFA SRL FILIALE BARI", "ALFA SRL FILIALE BARI");
    EXPECT_EQ(DICHIARAZIONICOPIA, QStringList{copy});
    EXPECT_EQ(DICHIARAZIONISTESSOCF,
              QStringList{QStringLiteral("005 ") + ALFA.leftJustified(16) +
                          QStringLiteral(" stesso codice fiscale della ditta 001, inserita nel "
                                         "file")});
    ASSERT_EQ(FRONTESPIZISTESSOCF.size(), 1);
    EXPECT_EQ(FRONTESPIZISTESSOCF.first().lines.size(), 2);
    EXPECT_TRUE(FRONTESPIZISTESSOCF.first().copies.isEmpty());
    EXPECT_EQ(FRONTESPIZISTESSOCF.first().own, QStringLiteral("001"));

    // The closing box names the copy under a heading of its own, with its step.
    office.dialogs.answer(platform::vbOK);
    reportLeftOut(QStringLiteral("txsend"));
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    const QString box = office.dialogs.shown().first().text;
    EXPECT_TRUE(box.contains(leftout::copiesBoxHeading() + platform::CR + platform::CR + copy +
                             platform::CR))
        << box.toStdString();
    EXPECT_TRUE(box.contains(leftout::copiesAdvice())) << box.toStdString();
    EXPECT_FALSE(box.contains(QStringLiteral("009 ALFA"))) << box.toStdString();
}

// An agent (015) that 001 presented, moved to 004, leaves its rows under ALFA; 001 then merged
// into 004 while its copy 009 stands: 009 is the only cover page of ALFA and the copy's line does
// not name another company's rows. The run names them under the copy, as the copy's run names
// them, with the agent's step, once in a run: where a declaration of ALFA is written, that one
// names them. Deleting the copy leaves them where the agent's declaration names them.
TEST_F(FiledOnce, RowsOfAnotherCompanyUnderALeftOutCopyAreNamed)
{
    const QString DELTA = QStringLiteral("02222222220");
    const QString presented = leftout::presentedElsewhereReason(DELTA, "004");
    const auto named = [&](const QString &codazi, const QString &cfd = ALFA,
                           const QString &reason = {}) {
        QStringList out;
        // In the order the run stages the parts.
        for (const auto &[kind, item] :
             {std::pair{worklistsql::SECTION_ST, PERIOD}, std::pair{worklistsql::EMPLOYEE, PAYEE},
              std::pair{worklistsql::SELF_EMPLOYED, FEE_PAYEE}})
            out << worklistsql::leftOutLine(codazi, cf16(cfd), kind, item,
                                            reason.isEmpty() ? presented : reason, "015");
        return out;
    };
    const struct
    {
        const char *what;
        bool merged, copyDeleted;
        QStringList chosen, written, named;
    } cases[] = {
        {"the original merged into another declaration",
         true,
         false,
         {"009", "004"},
         {"004"},
         named("009")},
        {"the copy alone chosen", true, false, {"009"}, {}, named("009")},
        {"the original standing beside the copy",
         false,
         false,
         {"009", "001"},
         {"001"},
         named("001")},
        // Deleting the copy, as its line advises, leaves the agent's rows under a code no cover
        // page has, where the declaration presenting the agent names them.
        {"the copy deleted after",
         true,
         true,
         {"004"},
         {"004"},
         named("004", GAMMA, leftout::oldDeclarantReason(cf16(ALFA), cf16(DELTA)))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO"));
        DATABASE.execute(QStringLiteral("DELETE FROM CARICATIDAFILE"));
        for (const char *table :
             {"PERCETTORI", "PERCPARCELLE", "QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3",
              "QUADROLDIP4", "QUADROLAUT", "QUADROST", "ANAGSOSTITUTI"})
            DATABASE.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        cover("001", ALFA, "ALFA SRL");
        cover("009", ALFA, "ALFA SRL");
        cover("004", GAMMA, "GAMMA SPA");
        rows("001", ALFA, ALFA);
        rows("009", ALFA, ALFA);
        rows("004", GAMMA, GAMMA);
        rows("015", ALFA, DELTA);
        agent("015", DELTA, "004");
        copyOf("009", ALFA, "001");
        if (c.merged) {
            branch::SxTotals totals;
            ASSERT_TRUE(
                branch::mergeBranches(DATABASE, {"004", cf16(GAMMA)}, {{"001", cf16(ALFA)}}, totals)
                    .done);
        }
        if (c.copyDeleted) {
            ASSERT_TRUE(cover::deleteDeclaration(DATABASE, "009", cf16(ALFA)));
        }
        resetTelematicState();
        run(c.chosen);
        EXPECT_EQ(stagedCompanies(), c.written);
        EXPECT_EQ(CERTIFICATIESCLUSI, c.named) << CERTIFICATIESCLUSI.join(u'\n').toStdString();
    }
}

// What the files carry more than once is named from the figures the records carry, one line for
// each payee, fee payee or period and finding: the same figures twice under one certifying code
// (in two places, or twice in one company code), where two real payments of equal amounts may
// stand; the same figures under two codes (a code corrected, a merger year, two agents who paid
// alike); figures that differ under one code in two places, told apart as two certifications,
// never as one twice. Each is told to be checked, none to be deleted. Figures that differ under two
// codes are no finding. An employee's module is compared whole: two certifications of one payee in
// one module show no income on the second, so the file cannot show them the same.
TEST_F(FiledOnce, WhatTheFilesCarryMoreThanOnceIsNamedByWhatTheyCarry)
{
    using Finding = leftout::FiledTwice::Finding;
    const QString NEW = QStringLiteral("07777777770");
    const QString EMPLOYEE_PROGRAM =
        QStringLiteral("; programma 'Certificazioni Lavoro dipendente / Assimilati /Assistenza "
                       "fiscale'");
    const QString FEE_PROGRAM = QStringLiteral(
        "; programma 'Certificazioni Lavoro autonomo / Provvigioni / Redditi diversi'");
    const QString ST_PROGRAM = QStringLiteral("; programma 'Quadro ST'");
    const QString SAME = QStringLiteral("certificato due volte: ");
    const QString SAME_FEE =
        QStringLiteral("due compensi con gli stessi importi (possono essere due pagamenti veri): ");
    const QString SAME_ST =
        QStringLiteral("due righe con gli stessi importi (possono essere due versamenti veri): ");
    const QString TWO_CODES =
        QStringLiteral("stessi importi sotto due codici fiscali (un codice corretto, una fusione, "
                       "o due pagamenti veri): controllare - ");
    const QString TWO_CODES_ST =
        QStringLiteral("stessi importi sotto due codici fiscali (un codice corretto, una fusione, "
                       "o due versamenti veri): controllare - ");
    const QString DIFFER =
        QStringLiteral("due certificazioni diverse dello stesso percettore: controllare - ");
    const QString DIFFER_ST =
        QStringLiteral("due righe diverse dello stesso periodo: controllare - ");
    const QString employee =
        QStringLiteral("Lav.Dip. ") + PAYEE + QStringLiteral(" (FERRARI ALESSANDRA)");
    const QString fee =
        QStringLiteral("Lav.Aut. ") + FEE_PAYEE + QStringLiteral(" (BIANCHI STUDIO)");
    const QString period = QStringLiteral("Quadro ST ") + PERIOD;
    // A finding for each kind, `which` telling which kinds have it.
    const auto lines = [&](Finding finding, const QString &codes, const QString &places,
                           const char *which = "GHE") {
        QStringList out;
        const QString kinds = QLatin1String(which);
        if (kinds.contains(u'G'))
            out << (finding == Finding::Same       ? SAME
                    : finding == Finding::TwoCodes ? TWO_CODES
                                                   : DIFFER) +
                       employee + codes + places + EMPLOYEE_PROGRAM;
        if (kinds.contains(u'H'))
            out << (finding == Finding::Same       ? SAME_FEE
                    : finding == Finding::TwoCodes ? TWO_CODES
                                                   : DIFFER) +
                       fee + codes + places + FEE_PROGRAM;
        if (kinds.contains(u'E'))
            out << (finding == Finding::Same       ? SAME_ST
                    : finding == Finding::TwoCodes ? TWO_CODES_ST
                                                   : DIFFER_ST) +
                       period + codes + places + ST_PROGRAM;
        return out;
    };
    const QString ofAlfa = QStringLiteral(", codice fiscale ") + ALFA;
    const struct
    {
        const char *what;
        std::function<void()> make;
        QStringList chosen, twice;
        QList<Finding> findings;
    } cases[] = {
        {"the same figures under one code: a declarant's own and another declaration's agent "
         "of that code",
         [&] {
             cover("001", ALFA, "ALFA SRL");
             cover("002", BETA, "BETA SPA");
             agent("012", ALFA, "002");
             rows("001", ALFA, ALFA);
             rows("012", BETA, ALFA);
         },
         {"001", "002"},
         lines(Finding::Same, ofAlfa, QStringLiteral(", dich. 001, dich. 002 ditta 012")),
         {Finding::Same}},
        {"the same figures twice under one company code (both kept by a merge)",
         [&] {
             cover("001", ALFA, "ALFA SRL");
             rows("001", ALFA, ALFA);
             rows("001", ALFA, ALFA);
         },
         {"001"},
         lines(Finding::Same, ofAlfa, QStringLiteral(", dich. 001 (2 righe)"), "HE"),
         {Finding::Same}},
        {"figures that differ under one code: the declarant's own and its agent of its own code",
         [&] {
             cover("002", BETA, "BETA SPA");
             agent("018", BETA, "002");
             rows("002", BETA, BETA, 0.404);
             rows("018", BETA, BETA, 2.604);
         },
         {"002"},
         lines(Finding::Differ, QStringLiteral(", codice fiscale ") + BETA,
               QStringLiteral(", dich. 002, dich. 002 ditta 018"), "HE"),
         {Finding::Differ}},
        {"figures that differ under one code in two declarations",
         [&] {
             cover("001", ALFA, "ALFA SRL");
             cover("002", BETA, "BETA SPA");
             agent("012", ALFA, "002");
             rows("001", ALFA, ALFA);
             rows("012", BETA, ALFA, 2);
         },
         {"001", "002"},
         lines(Finding::Differ, ofAlfa, QStringLiteral(", dich. 001, dich. 002 ditta 012")),
         {Finding::Differ}},
        {"the same figures under a declaration's code of before a correction and its new one",
         [&] {
             // 002 was ALFA: its copy 007 keeps that code, and so does the agent that stayed.
             cover("002", NEW, "ALFA SRL");
             cover("007", ALFA, "ALFA SRL");
             copyOf("007", ALFA, "002");
             agent("012", ALFA, "002");
             rows("002", NEW, NEW);
             rows("012", NEW, ALFA);
         },
         {"002", "007"},
         lines(Finding::TwoCodes,
               QStringLiteral(", codici fiscali ") + ALFA + QStringLiteral(" (di prima) e ") + NEW +
                   QStringLiteral(" (nuovo)"),
               QStringLiteral(", dich. 002, dich. 002 ditta 012")),
         {Finding::TwoCodes}},
        {"the same figures once from a copy merged elsewhere and once from its original",
         [&] {
             // The copy 007 went into GAMMA's declaration as an agent, under a code of its own.
             cover("002", ALFA, "ALFA SRL");
             cover("004", GAMMA, "GAMMA SPA");
             agent("007", BETA, "004");
             copyOf("007", GAMMA, "002");
             rows("002", ALFA, ALFA);
             rows("007", GAMMA, BETA);
         },
         {"002", "004"},
         lines(Finding::TwoCodes,
               QStringLiteral(", codici fiscali ") + ALFA + QStringLiteral(" e ") + BETA,
               QStringLiteral(", dich. 002, dich. 004 ditta 007 (copia della dich. 002)")),
         {Finding::TwoCodes}},
        {"figures that differ under two codes of two declarations",
         [&] {
             cover("001", ALFA, "ALFA SRL");
             cover("002", BETA, "BETA SPA");
             rows("001", ALFA, ALFA);
             rows("002", BETA, BETA, 3);
         },
         {"001", "002"},
         {},
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *table : {"FRONTESPIZIO", "CARICATIDAFILE", "PERCETTORI", "PERCPARCELLE",
                                  "QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4",
                                  "QUADROLAUT", "QUADROST", "ANAGSOSTITUTI"})
            DATABASE.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        c.make();
        resetTelematicState();
        run(c.chosen);
        const QStringList named = leftout::filedTwiceLines(CERTIFICATIDUEVOLTE);
        EXPECT_EQ(named, c.twice) << named.join(u'\n').toStdString();
        // Nothing changes in what the files carry.
        EXPECT_TRUE(CERTIFICATIESCLUSI.isEmpty()) << CERTIFICATIESCLUSI.join(u'\n').toStdString();
        // A paragraph for each finding, none telling to delete a row: two payments of equal
        // amounts may both be real, as the row choice window says.
        const QStringList advice = leftout::filedTwiceAdvice(CERTIFICATIDUEVOLTE);
        EXPECT_EQ(advice.size(), c.findings.size());
        for (const QString &paragraph : advice) {
            EXPECT_FALSE(paragraph.contains(QStringLiteral("cancellar"), Qt::CaseInsensitive) ||
                         paragraph.contains(QStringLiteral("lasciarne"), Qt::CaseInsensitive))
                << paragraph.toStdString();
            EXPECT_EQ(paragraph.contains(QStringLiteral("versamenti veri")) ||
                          paragraph.contains(QStringLiteral("pagato davvero")),
                      c.findings != QList<Finding>{Finding::Differ})
                << paragraph.toStdString();
        }
    }

    // The box names them beside the rows left out, with the step for each finding.
    office.dialogs.answer(platform::vbOK);
    CERTIFICATIDUEVOLTE = {{Finding::Same,
                            worklistsql::SELF_EMPLOYED,
                            FEE_PAYEE,
                            "BIANCHI STUDIO",
                            {ALFA},
                            false,
                            {{"001", "001", {}, 2}}},
                           {Finding::Differ,
                            worklistsql::SECTION_ST,
                            PERIOD,
                            {},
                            {BETA},
                            false,
                            {{"002", "002", {}, 1}, {"002", "018", {}, 1}}}};
    reportLeftOut(QStringLiteral("txsend"));
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    const QString box = office.dialogs.shown().first().text;
    EXPECT_TRUE(box.contains(
        leftout::filedTwiceBoxHeading() + platform::CR + platform::CR + SAME_FEE + fee + ofAlfa +
        QStringLiteral(", dich. 001 (2 righe)") + FEE_PROGRAM + platform::CR + DIFFER_ST + period +
        QStringLiteral(", codice fiscale ") + BETA +
        QStringLiteral(", dich. 002, dich. 002 ditta 018") + ST_PROGRAM + platform::CR))
        << box.toStdString();
    for (const QString &paragraph : leftout::filedTwiceAdvice(CERTIFICATIDUEVOLTE))
        EXPECT_TRUE(box.contains(paragraph)) << box.toStdString();
}

} // namespace
