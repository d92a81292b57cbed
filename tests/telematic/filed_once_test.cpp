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
    // company code, its declarant and the code that certifies them.
    static void rows(const QString &codazi, const QString &cfd, const QString &cfs)
    {
        if (!DATABASE.scalar(QStringLiteral("SELECT 1 FROM PERCETTORI WHERE CODAZI = ?"), {codazi})
                 .isValid())
            addRow("PERCETTORI", {{"CODAZI", codazi},
                                  {"CFP", cf16(PAYEE)},
                                  {"PERC_11", "D"},
                                  {"PERC_1", "FERRARI"}});
        const QMap<QString, QVariant> key{
            {"CODAZI", codazi}, {"CFD", cf16(cfd)}, {"CFS", cf16(cfs)}, {"CFP", cf16(PAYEE)}};
        QMap<QString, QVariant> first = key;
        first.insert("LDIP1_1", 1000.0);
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
            addRow("PERCPARCELLE", {{"CFP", cf16(FEE_PAYEE)}, {"APARC_1", "BIANCHI"}});
        addRow("QUADROLAUT", {{"CODAZI", codazi},
                              {"CFD", cf16(cfd)},
                              {"CFS", cf16(cfs)},
                              {"CFP", cf16(FEE_PAYEE)},
                              {"LAUT_4", 500.0}});
        addRow("QUADROST", {{"CODAZI", codazi},
                            {"CFD", cf16(cfd)},
                            {"CFS", cf16(cfs)},
                            {"ST_1", PERIOD},
                            {"ST_2", 100.0}});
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
    static QString copyLine(const QString &codazi, const QString &cfd, const QString &original)
    {
        return codazi + u' ' + cfd.leftJustified(16) + u' ' +
               QStringLiteral("copia della dichiarazione ") + original +
               QStringLiteral(": non scritta, accorparla o cancellarla");
    }
};

// A copy (009) of ALFA's declaration 001 stays out of the run while its original stands: as
// loaded, after "Cambia C.F." of the original (the copy keeps the code of before), after the
// original was merged into another declaration; it is named with the declaration holding its
// original's rows, and no line names its rows as filed twice. Once the original is deleted the copy
// is a declaration of its own and is written.
TEST_F(FiledOnce, ACopyIsLeftOutWhileItsOriginalStandsWhereverItStands)
{
    const struct
    {
        const char *what;
        std::function<void()> step;
        QStringList written, copies;
    } cases[] = {
        {"as loaded", [] {}, {"001"}, {copyLine("009", ALFA, "001")}},
        {"the original given another fiscal code",
         [] { cover::CAMBIACF(DATABASE, "001", cf16(ALFA), cf16(BETA)); },
         {"001"},
         {copyLine("009", ALFA, "001")}},
        {"the original merged into another declaration",
         [] {
             branch::SxTotals totals;
             ASSERT_TRUE(branch::mergeBranches(DATABASE, {"004", cf16(GAMMA)},
                                               {{"001", cf16(ALFA)}}, totals)
                             .done);
         },
         {"004"},
         {copyLine("009", ALFA, "004")}},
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
        cover("009", ALFA, "ALFA SRL");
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
        EXPECT_TRUE(CERTIFICATIDUEVOLTE.isEmpty()) << CERTIFICATIDUEVOLTE.join(u'\n').toStdString();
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
    EXPECT_EQ(DICHIARAZIONICOPIA, QStringList{copyLine("009", ALFA, "005")});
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
    EXPECT_TRUE(box.contains(leftout::copiesBoxHeading() + platform::CR + platform::CR +
                             copyLine("009", ALFA, "005") + platform::CR))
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
        if (c.copyDeleted)
            ASSERT_TRUE(cover::deleteDeclaration(DATABASE, "009", cf16(ALFA)));
        resetTelematicState();
        run(c.chosen);
        EXPECT_EQ(stagedCompanies(), c.written);
        EXPECT_EQ(CERTIFICATIESCLUSI, c.named) << CERTIFICATIESCLUSI.join(u'\n').toStdString();
    }
}

// What the files carry twice is named, one line for each payee, fee payee or period, whether the
// clerk kept both rows or not: the file is written as it stands. Rows of one place (a declaration
// and a company code) are one module and not named; rows of unrelated codes are not either.
TEST_F(FiledOnce, WhatTheFilesCarryTwiceIsNamedByKind)
{
    const QString NEW = QStringLiteral("07777777770");
    const auto lines = [](const QString &codes, const QString &places) {
        QStringList out;
        for (const QString &what :
             {QStringLiteral("Lav.Dip. ") + PAYEE, QStringLiteral("Lav.Aut. ") + FEE_PAYEE,
              QStringLiteral("Quadro ST ") + PERIOD})
            out << QStringLiteral("certificato due volte: ") + what + codes + places;
        return out;
    };
    const struct
    {
        const char *what;
        std::function<void()> make;
        QStringList chosen, twice;
    } cases[] = {
        {"one certifying code: a declarant's own and another declaration's agent of that code",
         [&] {
             cover("001", ALFA, "ALFA SRL");
             cover("002", BETA, "BETA SPA");
             agent("012", ALFA, "002");
             rows("001", ALFA, ALFA);
             rows("012", BETA, ALFA);
         },
         {"001", "002"},
         lines(QStringLiteral(", codice fiscale ") + ALFA,
               QStringLiteral(", dich. 001, dich. 002 ditta 012"))},
        {"a declaration's code of before a correction beside its new one",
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
         lines(QStringLiteral(", codici fiscali ") + ALFA + QStringLiteral(" (di prima) e ") + NEW +
                   QStringLiteral(" (nuovo)"),
               QStringLiteral(", dich. 002, dich. 002 ditta 012"))},
        {"once from a copy and once from its original",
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
         lines(QStringLiteral(", codici fiscali ") + ALFA + QStringLiteral(" e ") + BETA,
               QStringLiteral(", dich. 002, dich. 004 ditta 007 (copia della dich. 002)"))},
        {"two codes of two declarations, and two rows of one place",
         [&] {
             cover("001", ALFA, "ALFA SRL");
             cover("002", BETA, "BETA SPA");
             rows("001", ALFA, ALFA);
             rows("001", ALFA, ALFA);
             rows("002", BETA, BETA);
         },
         {"001", "002"},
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
        EXPECT_EQ(CERTIFICATIDUEVOLTE, c.twice) << CERTIFICATIDUEVOLTE.join(u'\n').toStdString();
        // Nothing changes in what the files carry.
        EXPECT_TRUE(CERTIFICATIESCLUSI.isEmpty()) << CERTIFICATIESCLUSI.join(u'\n').toStdString();
    }

    // The box names them beside the rows left out, with the step that clears them.
    office.dialogs.answer(platform::vbOK);
    CERTIFICATIDUEVOLTE = lines(QStringLiteral(", codice fiscale ") + ALFA,
                                QStringLiteral(", dich. 001, dich. 002 ditta 012"));
    reportLeftOut(QStringLiteral("txsend"));
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    const QString box = office.dialogs.shown().first().text;
    EXPECT_TRUE(box.contains(leftout::filedTwiceBoxHeading() + platform::CR + platform::CR +
                             CERTIFICATIDUEVOLTE.join(platform::CR) + platform::CR))
        << box.toStdString();
    EXPECT_TRUE(box.contains(leftout::filedTwiceAdvice())) << box.toStdString();
}

} // namespace
