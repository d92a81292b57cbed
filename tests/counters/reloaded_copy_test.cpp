// A telematic file loaded again under a free company code beside the declaration it was written
// from stands as a second cover page of one fiscal code; the telematic run leaves it out and
// advises merging the two. Following that advice, the clerk answering that the rows brought
// replace those of their keys, must leave each row once; answering to keep both, every row twice.

#include "branch/branch_merge.h"
#include "cover/cascades.h"
#include "db/recordset.h"
#include "declaration_list.h"
#include "intake.h"
#include "load.h"
#include "loaded_copies.h"
#include "section_flags.h"
#include "selective_import.h"
#include "tests/support/choice_answers.h"
#include "tests/support/copy_answer.h"
#include "tests/support/layout_check.h"
#include "written_office.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

inline void PrintTo(const QStringList &lines, std::ostream *os)
{
    for (const QString &line : lines)
        *os << "\n  " << line.toStdString();
}

namespace {

using namespace txtest;

class ReloadedCopy : public WrittenOffice
{
protected:
    // Loads every declaration of the file under `code`, as a clerk who types a free code and names
    // `original` as the file's own (where empty, the one declaration of its fiscal code offered).
    void reloadUnder(const QString &path, const QString &code, bool coverPage = false,
                     const QString &original = {})
    {
        closeTables();
        reload::IntakeState state = reload::beginLoad(DATABASE);
        reload::stageFiles(DATABASE, {reload::readChecked(path)}, state, true);
        for (const reload::ListedDeclaration &listed :
             reload::listDeclarations(DATABASE, state.staged.get())) {
            reload::LoadContext context;
            context.intake = state.staged;
            context.CODAZICARICO = code;
            context.CFDCARICO = reload::lineFiscalCode(listed.line);
            context.listLine = listed.line;
            context.rows = listed.rows;
            context.Check4 = coverPage;
            // Of one declaration offered, he names that one.
            const bool newCover = !DATABASE
                                       .scalar(QStringLiteral("SELECT 1 FROM FRONTESPIZIO WHERE "
                                                              "CODAZI = ? AND CFD = ?"),
                                               {code, context.CFDCARICO})
                                       .isValid();
            if (!original.isEmpty()) {
                context.original = {loadedcopy::Answer::Kind::CopyOf, original};
                // The window reads the payees the question offered by.
                context.filePayees = reload::filePayeesOf(DATABASE, context);
            } else if (newCover)
                context.original = copyOfTheOne(DATABASE, code, context.CFDCARICO);
            reload::RICARICAMOD770(DATABASE, context);
        }
        openKeyedTables();
    }
};

// A second cover page of the sample office's fiscal code under `codazi`, with no rows: a real
// branch of the declarant, or its head office.
void addCoverPage(const QString &codazi, const QString &name)
{
    DATABASE.execute(
        QStringLiteral("CREATE TEMP TABLE PAGE AS SELECT * FROM FRONTESPIZIO LIMIT 1"));
    // Another row, with an identity of its own.
    DATABASE.execute(QStringLiteral("UPDATE PAGE SET CODAZI = ?, FR_3 = ?, IDENTITA = NULL"),
                     {codazi, name});
    DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO SELECT * FROM PAGE"));
    DATABASE.execute(QStringLiteral("DROP TABLE PAGE"));
    ASSERT_EQ(
        DATABASE
            .scalar(QStringLiteral("SELECT count(*) FROM FRONTESPIZIO WHERE CODAZI = ?"), {codazi})
            .toInt(),
        1);
}

// The sample office's declaration moved from company code 001 to `codazi`, every row with it.
void moveOffice(const QString &codazi)
{
    QStringList tables;
    db::Recordset rs = DATABASE.openQuery(
        QStringLiteral("SELECT m.name FROM sqlite_master m JOIN pragma_table_info(m.name) c WHERE "
                       "m.type = 'table' AND c.name = 'CODAZI'"));
    for (; !rs.eof(); rs.moveNext())
        tables << rs.text(QStringLiteral("name"));
    rs.close();
    for (const QString &table : std::as_const(tables))
        DATABASE.execute(
            QStringLiteral("UPDATE \"%1\" SET CODAZI = ? WHERE CODAZI = '001'").arg(table),
            {codazi});
    DATABASE.execute(QStringLiteral("UPDATE ANAGSOSTITUTI SET ASOST_10 = ? WHERE ASOST_10 = '001'"),
                     {codazi});
}

QString originalOf(const char *codazi)
{
    return loadedcopy::originalOf(DATABASE, QString::fromLatin1(codazi), key16(CFD_001))
        .value_or(QStringLiteral("no copy"));
}

QStringList originalCodes(const char *codazi)
{
    QStringList codes;
    for (const loadedcopy::Original &o :
         loadedcopy::originals(DATABASE, QString::fromLatin1(codazi), key16(CFD_001)))
        codes << o.codazi + u' ' + o.name;
    return codes;
}

// The rows of each certification and section table, and the agents of the registry.
QList<int> counts()
{
    QList<int> n;
    for (const char *table : {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4",
                              "QUADROLAUT", "QUADROST", "ANAGSOSTITUTI"})
        n << DATABASE.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)))
                 .toInt();
    return n;
}

// The copy's rows kept ("Restano le nuove"), they replace those of their keys: each row and agent
// once, one cover page. Confirmed as the window opens, the declaration's own rows stay: each row
// and agent once as well. Every row ticked by hand, both stay: every row twice, each agent under
// both codes.
TEST_F(ReloadedCopy, MergedIntoItsDeclarationLeavesEachRowOnceOrBoth)
{
    bool first = true;
    for (const txtest::Pick pick : {txtest::Pick::New, txtest::Pick::All, txtest::Pick::Every}) {
        const bool replace = pick != txtest::Pick::Every;
        SCOPED_TRACE(int(pick));
        if (!first)
            emptyYearDatabase();
        first = false;
        const QString path = writeSampleFile();
        const QList<int> before = counts();
        reloadUnder(path, QStringLiteral("500"));
        ASSERT_EQ(DATABASE.scalar(QStringLiteral("SELECT count(*) FROM FRONTESPIZIO")).toInt(), 2);

        branch::SxTotals totals;
        int asked = 0;
        const branch::MergeOutcome outcome = branch::mergeBranches(
            DATABASE, {QStringLiteral("001"), key16(CFD_001)},
            {{QStringLiteral("500"), key16(CFD_001)}}, totals, txtest::picking(pick, &asked));
        EXPECT_EQ(asked, 1);
        EXPECT_FALSE(outcome.stopped());
        QList<int> expected;
        for (int n : before)
            expected << (replace ? n : 2 * n);
        EXPECT_EQ(counts(), expected);
        EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT count(*) FROM FRONTESPIZIO")).toInt(), 1);
    }
}

// The records of a family in a telematic file, in order.
QStringList records(const QString &path, QChar family)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString text = QString::fromLatin1(file.readAll()).remove(u'\r');
    QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() == 1)
        for (qsizetype at = 0; at < text.size(); at += 1900)
            lines << text.mid(at, 1900);
    QStringList found;
    for (const QString &line : std::as_const(lines))
        if (line.startsWith(family))
            found << line;
    return found;
}

// Section SX of a declaration, row by row, every field but its keys.
QStringList sectionSx(const QString &codazi)
{
    QStringList out;
    for (const QVariantMap &row :
         rowsOf(DATABASE, QStringLiteral("QUADROSX"), QStringLiteral("CODAZI = ?"), {codazi})) {
        QStringList fields;
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            if (it.key() != QLatin1String("CODAZI") && it.key() != QLatin1String("CFD"))
                fields << it.key() + u'=' + it.value().toString();
        out << fields.join(u' ');
    }
    out.sort();
    return out;
}

// The copy merged with "Restano le nuove": the new rows in place of the old means the copy's
// section SX in place of 001's, not the two added; the file written again carries section SX
// (record F) as the file the copy was loaded from, not doubled.
TEST_F(ReloadedCopy, MergedWithTheNewRowsItsSectionSxIsTheCopys)
{
    const QString path = writeSampleFile([] {
        // Section SX as its page stores it: 31 rows, the boxes of line SX35 among them.
        const QString cfd = key16(CFD_001);
        for (int i = 1; i <= 31; ++i)
            DATABASE.execute(QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ, SX_1, SX_2, "
                                            "SX_8, SX_9, SX_10) VALUES ('001', ?, ?, ?, ?, ?, "
                                            "'0', '0')"),
                             {cfd, QStringLiteral("%1").arg(i, 3, 10, QChar(u'0')),
                              i == 1 ? 4000 : 0, i == 4 ? 1500 : 0,
                              QLatin1String(i == 1 ? "1" : "0")});
        setSectionFlags(DATABASE, QStringLiteral("001"), cfd);
    });
    const QStringList sxRecords = records(path, u'F');
    ASSERT_FALSE(sxRecords.isEmpty()) << "the sample office files section SX";
    reloadUnder(path, QStringLiteral("500"));
    const QStringList copySx = sectionSx(QStringLiteral("500"));
    ASSERT_EQ(copySx.size(), 31);

    branch::SxTotals totals;
    int asked = 0;
    QList<rowchoice::Choice> shown;
    const branch::MergeOutcome outcome =
        branch::mergeBranches(DATABASE, {QStringLiteral("001"), key16(CFD_001)},
                              {{QStringLiteral("500"), key16(CFD_001)}}, totals,
                              txtest::picking(txtest::Pick::New, &asked, &shown));
    ASSERT_EQ(asked, 1);
    ASSERT_TRUE(outcome.done);
    EXPECT_TRUE(shown.at(0).sx.shown);
    ASSERT_EQ(outcome.choice.sx.lines.size(), 2);
    EXPECT_FALSE(outcome.choice.sx.lines[0].stays) << "the absorbing declaration's section goes";
    EXPECT_TRUE(outcome.choice.sx.lines[1].stays);
    EXPECT_EQ(sectionSx(QStringLiteral("001")), copySx);
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT count(*) FROM QUADROSX")).toInt(), 31);
    // Written again under the same name.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(records(writeFile(), u'F'), sxRecords) << "section SX once in the file";
}

// The copy merged keeping the existing rows: the agents its load registered anew beside 001's
// (no name, rows all left out) go with it, and 001's own file loaded again over 001 files each
// agent's certifications under the agent's own code, as before.
TEST_F(ReloadedCopy, MergedKeepingTheExistingRowsLeavesNoSecondCodeOfAnAgent)
{
    const QString path = writeSampleFile();
    const auto registry = [] {
        QStringList out;
        for (const QVariantMap &row : rowsOf(DATABASE, QStringLiteral("ANAGSOSTITUTI")))
            out << row.value(QStringLiteral("CODAZI")).toString() + u'|' +
                       row.value(QStringLiteral("CFS")).toString().trimmed() + u'|' +
                       row.value(QStringLiteral("ASOST_10")).toString();
        out.sort();
        return out;
    };
    const auto certifications = [] {
        QStringList out;
        db::Recordset rs = DATABASE.openQuery(
            QStringLiteral("SELECT CODAZI, CFS, count(*) AS N FROM QUADROLDIP1 GROUP BY CODAZI, "
                           "CFS ORDER BY CODAZI, CFS"));
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("CODAZI")) + u'|' +
                       rs.text(QStringLiteral("CFS")).trimmed() + u'|' +
                       rs.text(QStringLiteral("N"));
        rs.close();
        return out;
    };
    const QStringList agents = registry();
    const QStringList filed = certifications();
    ASSERT_GE(agents.size(), 1) << "the sample office has agents";
    reloadUnder(path, QStringLiteral("500"));
    ASSERT_GT(registry().size(), agents.size()) << "the copy's agents registered anew";

    branch::SxTotals totals;
    const branch::MergeOutcome outcome = branch::mergeBranches(
        DATABASE, {QStringLiteral("001"), key16(CFD_001)},
        {{QStringLiteral("500"), key16(CFD_001)}}, totals, txtest::picking(txtest::Pick::Existing));
    ASSERT_TRUE(outcome.done);
    EXPECT_EQ(registry(), agents);
    EXPECT_EQ(certifications(), filed);

    reloadUnder(path, QStringLiteral("001"));
    EXPECT_EQ(registry(), agents);
    EXPECT_EQ(certifications(), filed) << "each agent's certifications under its own code";
}

// Every row the copy holds or presents is named as the file's, its agents' too (registered anew
// under codes of their own), on whichever side the copy stands; the declaration it was loaded
// beside is named by its code.
TEST_F(ReloadedCopy, EveryRowOfTheCopyItsAgentsIncludedIsNamedAsTheFiles)
{
    reloadUnder(writeSampleFile(), QStringLiteral("500"));
    const branch::CompanyKey original{QStringLiteral("001"), key16(CFD_001)};
    const branch::CompanyKey copy{QStringLiteral("500"), key16(CFD_001)};
    QSet<QString> copyCodes;
    for (const QVariantMap &row : rowsOf(DATABASE, QStringLiteral("ANAGSOSTITUTI")))
        if (row.value(QStringLiteral("ASOST_10")).toString() == QLatin1String("500"))
            copyCodes.insert(row.value(QStringLiteral("CODAZI")).toString());
    ASSERT_FALSE(copyCodes.isEmpty()) << "the copy presents agents of its own";
    copyCodes.insert(QStringLiteral("500"));
    for (const bool copyAbsorbs : {false, true}) {
        SCOPED_TRACE(copyAbsorbs ? "the copy absorbing" : "the copy merged in");
        const rowchoice::Choice choice = branch::mergeChoice(
            DATABASE, copyAbsorbs ? copy : original, {copyAbsorbs ? original : copy});
        ASSERT_FALSE(choice.isEmpty());
        int agentRows = 0;
        for (const rowchoice::Group &g : choice.groups)
            for (const rowchoice::Row &r : g.rows) {
                const bool copys = copyCodes.contains(r.codazi);
                if (copys && r.codazi != QLatin1String("500"))
                    ++agentRows;
                EXPECT_EQ(r.who.endsWith(QStringLiteral(" (caricata dal file)")), copys)
                    << r.who.toStdString() << " " << r.codazi.toStdString();
                EXPECT_TRUE(r.who.contains(r.codazi)) << r.who.toStdString();
                EXPECT_FALSE(copys && r.who.contains(QStringLiteral("filiale")))
                    << r.who.toStdString();
            }
        EXPECT_GT(agentRows, 0) << "the copy's agents' rows are among those shown";
    }
}

// The record of a copy goes with its cover page whatever replaces it: the full import of its
// code, a selective run that writes its cover page, a reload over it that writes its cover page.
// A step that leaves the cover page as it is leaves the record.
TEST_F(ReloadedCopy, TheRecordGoesWithACoverPageAnotherStepReplaces)
{
    const QString path = writeSampleFile();
    const QString cfd = key16(CFD_001);
    const auto marked = [&cfd](const char *codazi) {
        return loadedcopy::marked(DATABASE, QString::fromLatin1(codazi), cfd);
    };
    // The export's own declaration as a copy stands to be replaced by the import.
    txtest::markCopy(DATABASE, QStringLiteral("001"), cfd);
    {
        closeTables();
        payroll::FullImport import(DATABASE, office.archive());
        payroll::ImportListener quiet;
        import.run(quiet);
        openKeyedTables();
    }
    EXPECT_FALSE(marked("001")) << "full import";

    for (const bool overwrite : {false, true}) {
        txtest::markCopy(DATABASE, QStringLiteral("001"), cfd);
        payroll::Selection s;
        s.CODAZISEL = s.CODAZIDICH = s.CODAZISOST = QStringLiteral("001");
        s.CFDDICH = s.CFSSOST = cfd;
        s.COGNODENDICH = s.COGNODENSOST = QStringLiteral("DITTA");
        s.section = payroll::Section::SectionST;
        s.overwriteCoverPage = overwrite;
        closeTables();
        payroll::SelectiveImport(DATABASE, office.archive()).run(s);
        openKeyedTables();
        EXPECT_EQ(marked("001"), !overwrite) << "selective run, cover page written: " << overwrite;
    }

    reloadUnder(path, QStringLiteral("500"));
    ASSERT_TRUE(marked("500"));
    reloadUnder(path, QStringLiteral("500"));
    EXPECT_TRUE(marked("500")) << "a reload appending to the copy";
    reloadUnder(path, QStringLiteral("500"), true);
    EXPECT_TRUE(marked("500")) << "a reload writing the copy's cover page keeps it a copy";
}

// Head office 001 and its real branch 005 share a fiscal code, and the file reloaded under the
// free code 009 was written from one of them: the copy is recorded of the one the clerk names,
// never of the first of the code. A copy of that copy is a copy of the same declaration, which
// the list of declarations it may be of names in its place; a reload over the copy keeps it so.
TEST_F(ReloadedCopy, ACopyIsRecordedOfTheDeclarationTheFileWasWrittenFrom)
{
    const QString path = writeSampleFile();
    addCoverPage(QStringLiteral("005"), QStringLiteral("FILIALE"));
    const QString head = originalCodes("009").value(0);
    ASSERT_TRUE(head.startsWith(QStringLiteral("001 "))) << head.toStdString();
    EXPECT_EQ(originalCodes("009"), QStringList({head, QStringLiteral("005 FILIALE")}));
    for (const char *named : {"005", "001"}) {
        SCOPED_TRACE(named);
        reloadUnder(path, QStringLiteral("009"), false, QString::fromLatin1(named));
        EXPECT_EQ(originalOf("009"), QLatin1String(named));
        EXPECT_EQ(originalCodes("010"), QStringList({head, QStringLiteral("005 FILIALE")}))
            << "the copy stands for its original";
        reloadUnder(path, QStringLiteral("010"), false, QString::fromLatin1(named));
        EXPECT_EQ(originalOf("010"), QLatin1String(named)) << "a copy of the copy";
        reloadUnder(path, QStringLiteral("009"), true);
        EXPECT_EQ(originalOf("009"), QLatin1String(named)) << "reloaded over, cover page and all";
        for (const char *copy : {"009", "010"})
            ASSERT_TRUE(
                cover::deleteDeclaration(DATABASE, QString::fromLatin1(copy), key16(CFD_001)));
    }

    // The declaration named deleted by another program before the load stores: nothing loaded.
    ASSERT_TRUE(cover::deleteDeclaration(DATABASE, QStringLiteral("005"), key16(CFD_001)));
    try {
        reloadUnder(path, QStringLiteral("009"), false, QStringLiteral("005"));
        ADD_FAILURE() << "loaded as a copy of a declaration gone";
    } catch (const reload::LoadFailed &e) {
        EXPECT_TRUE(e.text.startsWith(QStringLiteral(
            "Caricamento annullato: La dichiarazione 005, indicata come quella da cui e' stato "
            "scritto il file, non e' piu' tra quelle del codice fiscale 01234567890")))
            << e.text.toStdString();
    }
    openKeyedTables();
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT count(*) FROM FRONTESPIZIO")).toInt(), 1);
    EXPECT_EQ(originalOf("009"), QStringLiteral("no copy"));
    // With one declaration of the code there is nothing to name.
    reloadUnder(path, QStringLiteral("009"));
    EXPECT_EQ(originalOf("009"), QStringLiteral("001"));
}

// The real branch 050 holds the file's rows, head office 001 none. The branch's file reloaded as
// the copy 009 of 050 and merged into 050: the copy's rows open unticked beside the branch's, and
// Conferma as the window opens leaves each row once.
TEST_F(ReloadedCopy, ACopyOfARealBranchMergedIntoItLeavesEachRowOnce)
{
    const QString path = writeSampleFile();
    moveOffice(QStringLiteral("050"));
    addCoverPage(QStringLiteral("001"), QStringLiteral("SEDE"));
    DATABASE.execute(
        QStringLiteral("UPDATE FRONTESPIZIO SET FR_3 = 'FILIALE' WHERE CODAZI = '005'"));
    const QList<int> before = counts();
    reloadUnder(path, QStringLiteral("009"), false, QStringLiteral("050"));
    EXPECT_EQ(originalOf("009"), QStringLiteral("050"));

    branch::SxTotals totals;
    int asked = 0;
    const branch::MergeOutcome outcome =
        branch::mergeBranches(DATABASE, {QStringLiteral("050"), key16(CFD_001)},
                              {{QStringLiteral("009"), key16(CFD_001)}}, totals,
                              txtest::picking(txtest::Pick::All, &asked));
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(outcome.done);
    EXPECT_EQ(counts(), before);
}

// The original deleted with two copies standing: the lower copy stands as the declaration and the
// other is its copy, so that merging them leaves each row once as the window opens.
TEST_F(ReloadedCopy, TheFirstCopyStandsForADeletedOriginal)
{
    const QString path = writeSampleFile();
    const QList<int> before = counts();
    reloadUnder(path, QStringLiteral("600"));
    reloadUnder(path, QStringLiteral("500"));
    ASSERT_EQ(originalOf("500"), QStringLiteral("001"));
    ASSERT_EQ(originalOf("600"), QStringLiteral("001"));
    ASSERT_TRUE(cover::deleteDeclaration(DATABASE, QStringLiteral("001"), key16(CFD_001)));
    openKeyedTables();
    EXPECT_EQ(originalOf("500"), QString()) << "stands for the declaration";
    EXPECT_EQ(originalOf("600"), QStringLiteral("500"));
    // The question names it so to a file of 001 loaded back.
    const QList<loadedcopy::Original> offered =
        loadedcopy::originals(DATABASE, QStringLiteral("001"), key16(CFD_001));
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered.first().codazi, QStringLiteral("500"));
    EXPECT_EQ(offered.first().standsFor, QStringLiteral("001"));

    branch::SxTotals totals;
    int asked = 0;
    const branch::MergeOutcome outcome =
        branch::mergeBranches(DATABASE, {QStringLiteral("500"), key16(CFD_001)},
                              {{QStringLiteral("600"), key16(CFD_001)}}, totals,
                              txtest::picking(txtest::Pick::All, &asked));
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(outcome.done);
    EXPECT_EQ(counts(), before) << "each row once";
}

// The copy standing for a deleted original absorbs into a copy of itself, or the other way
// round: the declaration left is a copy of nothing, never of itself, and holds each row once.
TEST_F(ReloadedCopy, ACopyMergedWithTheCopyStandingForItsOriginalIsACopyNoMore)
{
    for (const bool intoTheOther : {false, true}) {
        SCOPED_TRACE(intoTheOther);
        if (intoTheOther)
            emptyYearDatabase();
        const QString path = writeSampleFile();
        const QList<int> before = counts();
        reloadUnder(path, QStringLiteral("600"));
        reloadUnder(path, QStringLiteral("500"));
        ASSERT_TRUE(cover::deleteDeclaration(DATABASE, QStringLiteral("001"), key16(CFD_001)));
        openKeyedTables();
        ASSERT_EQ(originalOf("600"), QStringLiteral("500"));
        const QString absorbing = intoTheOther ? QStringLiteral("600") : QStringLiteral("500");
        const QString branchCode = intoTheOther ? QStringLiteral("500") : QStringLiteral("600");

        branch::SxTotals totals;
        int asked = 0;
        const branch::MergeOutcome outcome = branch::mergeBranches(
            DATABASE, {absorbing, key16(CFD_001)}, {{branchCode, key16(CFD_001)}}, totals,
            txtest::picking(txtest::Pick::All, &asked));
        ASSERT_TRUE(outcome.done);
        EXPECT_EQ(counts(), before) << "each row once";
        EXPECT_EQ(loadedcopy::standingOriginal(DATABASE, absorbing, key16(CFD_001)), QString())
            << "a copy of itself would be left out of every run";
        EXPECT_NE(loadedcopy::originalOf(DATABASE, absorbing, key16(CFD_001)),
                  std::optional<QString>(absorbing));
    }
}

// A year database of before the record named each copy's original gains it the first time a
// program opens it, told only where the archive's rows tell it: of the declaration that is no copy
// whose rows of the copy's keys are the copy's to the euro (the branch's 820,19 read back as 820,
// never the head office's 6100,27), and open where none or both are; one of the copy's fiscal code
// first, else one of another code (the original's rows went there: its change of code, a merge).
// Being the one declaration of the code that is no copy tells nothing: a real branch's file loaded
// beside its head office, or a copy standing for a deleted head office beside a real branch, stays
// open, and so does a copy without rows. Never the lowest, never "standing alone". The update is
// one step: failing half-way (as on a file that cannot be written) it leaves the database as it
// was and the database opens all the same; the record reads alike either way.
TEST_F(ReloadedCopy, AnOlderDatabaseGainsTheOriginalsWhenFirstOpened)
{
    const QString a = key16(CFD_001);
    const QString b = key16(QStringLiteral("09876543210"));
    const QString c = key16(QStringLiteral("11223344556"));
    const QString d = key16(QStringLiteral("22334455667"));
    const QString moved = key16(QStringLiteral("33445566778"));
    const QString e = key16(QStringLiteral("44556677889"));
    const QString f = key16(QStringLiteral("55667788990"));
    const QString g = key16(QStringLiteral("66778899001"));
    const QString recoded = key16(QStringLiteral("77889900112"));
    const QString open = loadedcopy::OPEN_ORIGINAL;
    closeTables();
    const auto olderRecord = [&] {
        DATABASE.execute(QStringLiteral("DROP TABLE CARICATIDAFILE"));
        DATABASE.execute(QStringLiteral("CREATE TABLE CARICATIDAFILE (CODAZI TEXT COLLATE NOCASE "
                                        "NOT NULL, CFD TEXT COLLATE NOCASE NOT NULL)"));
        DATABASE.execute(QStringLiteral("CREATE UNIQUE INDEX CARICATIDAFILE__CHIAVE ON "
                                        "CARICATIDAFILE (CODAZI, CFD)"));
        DATABASE.execute(QStringLiteral("INSERT INTO CARICATIDAFILE (CODAZI, CFD) VALUES ('009', "
                                        "?1), ('008', ?1), ('007', ?1), ('600', ?2), ('500', ?2), "
                                        "('701', ?3), ('400', ?4), ('401', ?4), ('105', ?5), "
                                        "('209', ?6), ('309', ?7)"),
                         {a, b, c, d, e, f, g});
    };
    olderRecord();
    DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES ('001', "
                                    "?1, 'SEDE'), ('005', ?1, 'FILIALE'), ('009', ?1, 'FILIALE'), "
                                    "('008', ?1, 'SEDE'), ('007', ?1, 'SEDE'), ('500', ?2, "
                                    "'ALTRA'), ('600', ?2, 'ALTRA'), ('700', ?3, 'UNA'), ('701', "
                                    "?3, 'UNA'), ('400', ?4, 'VIA'), ('401', ?4, 'VIA'), ('300', "
                                    "?5, 'VIA'), ('100', ?6, 'SEDE'), ('105', ?6, 'FILIALE'), "
                                    "('205', ?7, 'FILIALE'), ('209', ?7, 'SEDE'), ('305', ?8, "
                                    "'FILIALE'), ('309', ?8, 'SEDE'), ('310', ?9, 'SEDE')"),
                     {a, b, c, d, moved, e, f, g, recoded});
    const auto certification = [](const char *codazi, const QString &cfd, const char *payee,
                                  double income) {
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP1 (CODAZI, CFD, CFS, CFP, LDIP1_1, "
                                        "LDIP1_5) VALUES (?, ?2, ?2, ?, ?, 10)"),
                         {QString::fromLatin1(codazi), cfd, QString::fromLatin1(payee), income});
    };
    // The worker of the head office and of its branch, and one of the branch alone.
    certification("001", a, "WRKSHR80A01H501A", 6100.27);
    certification("005", a, "WRKSHR80A01H501A", 820.19);
    certification("005", a, "BRNCHX80A01H501B", 300);
    // The branch's file: the cents cut.
    certification("009", a, "WRKSHR80A01H501A", 820);
    certification("009", a, "BRNCHX80A01H501B", 300);
    // A file of amounts neither holds.
    certification("008", a, "WRKSHR80A01H501A", 999);
    // One payee both hold alike: no certainty.
    certification("001", a, "SAMEAM80A01H501C", 50);
    certification("005", a, "SAMEAM80A01H501C", 50);
    certification("007", a, "SAMEAM80A01H501C", 50);
    // The original of 400 went to another fiscal code (300) with its rows; 401 holds others.
    certification("300", moved, "MOVEDX80A01H501D", 75.5);
    certification("400", d, "MOVEDX80A01H501D", 75);
    certification("401", d, "OTHERX80A01H501E", 12);
    // A real branch's file loaded by an earlier release beside its head office, of other payees.
    certification("100", e, "HEADXX80A01H501F", 500);
    certification("105", e, "BRANCH80A01H501G", 300);
    // A copy left standing for its deleted head office, beside a real branch.
    certification("205", f, "BRANCH80A01H501G", 820.19);
    certification("209", f, "HEADXX80A01H501F", 6100);
    // The head office of 309 took another fiscal code (310) with its rows; its branch stayed.
    certification("305", g, "BRANCH80A01H501G", 820.19);
    certification("309", g, "HEADXX80A01H501F", 40);
    certification("310", recoded, "HEADXX80A01H501F", 40.3);
    const auto named = [] {
        return DATABASE
                   .scalar(QStringLiteral("SELECT 1 FROM pragma_table_info('CARICATIDAFILE') WHERE "
                                          "name = 'ORIGINALE'"))
                   .isValid() &&
               DATABASE
                   .scalar(QStringLiteral("SELECT 1 FROM pragma_table_info('CARICATIDAFILE') WHERE "
                                          "name = 'SOSTITUISCE'"))
                   .isValid();
    };
    const std::map<QString, QString> expected{
        {QStringLiteral("009"), QStringLiteral("005")}, // the branch's rows, to the euro
        {QStringLiteral("008"), open},                  // nobody's amounts
        {QStringLiteral("007"), open},                  // both alike
        {QStringLiteral("500"), open},                  // nothing standing, no rows
        {QStringLiteral("600"), open},
        {QStringLiteral("701"), open},                  // no rows: nothing tells it
        {QStringLiteral("400"), QStringLiteral("300")}, // its rows went under another code
        {QStringLiteral("401"), open},                  // nobody holds its rows
        {QStringLiteral("005"), QStringLiteral("-")},   // no copy
        {QStringLiteral("105"), open},                  // a real branch, beside its head office
        {QStringLiteral("209"), open},                  // a head office's, beside a real branch
        {QStringLiteral("309"), QStringLiteral("310")}, // its head office's, of another code now
    };
    const QHash<QString, QString> cfdOf{{"009", a}, {"008", a}, {"007", a}, {"005", a},
                                        {"500", b}, {"600", b}, {"701", c}, {"400", d},
                                        {"401", d}, {"105", e}, {"209", f}, {"309", g}};
    const auto originals = [&] {
        std::map<QString, QString> read;
        for (const auto &[code, original] : expected)
            read[code] = loadedcopy::originalOf(DATABASE, code, cfdOf.value(code))
                             .value_or(QStringLiteral("-"));
        return read;
    };
    const auto reopen = [&] {
        CHIUDIDATABASE();
        office.openYearDatabase();
    };

    // Before it opens again, the record reads as the update fills it.
    EXPECT_FALSE(named());
    EXPECT_EQ(originals(), expected);
    reopen();
    ASSERT_TRUE(named());
    EXPECT_EQ(originals(), expected);
    // An open original is never read as a declaration standing alone: the run leaves it out.
    EXPECT_EQ(loadedcopy::standingOriginal(DATABASE, QStringLiteral("008"), a), open);
    EXPECT_TRUE(loadedcopy::originalOpen(DATABASE, QStringLiteral("008"), a));
    EXPECT_FALSE(loadedcopy::originalOpen(DATABASE, QStringLiteral("009"), a));

    // Failing at its last copy, the update leaves the record as it was, column and all.
    olderRecord();
    DATABASE.execute(
        QStringLiteral("CREATE TRIGGER HALFWAY BEFORE UPDATE ON CARICATIDAFILE WHEN "
                       "NEW.CODAZI = '401' BEGIN SELECT RAISE(ABORT, 'halfway'); END"));
    reopen();
    EXPECT_FALSE(named());
    EXPECT_EQ(originals(), expected);
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT count(*) FROM CARICATIDAFILE")).toInt(), 11);
    DATABASE.execute(QStringLiteral("DROP TRIGGER HALFWAY"));
    reopen();
    EXPECT_TRUE(named());
    EXPECT_EQ(originals(), expected);
    openKeyedTables();
}

// A copy whose original is open is the clerk's to tell at the first step that needs it: the
// branch merge refuses it, as the absorbing declaration or as a branch, with nothing changed, until
// the question is answered; the question lists the declarations of its code and "nessuna", takes
// a code typed short, refuses one not listed, and records the answer: a copy of the one named, or
// no copy. Annulla leaves it open.
TEST_F(ReloadedCopy, ACopyWhoseOriginalIsOpenIsToldBeforeItIsMerged)
{
    const QString a = key16(CFD_001);
    closeTables();
    DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES ('001', "
                                    "?1, 'SEDE'), ('005', ?1, 'FILIALE'), ('009', ?1, 'COPIA')"),
                     {a});
    const struct
    {
        const char *what;
        QStringList typed;
        std::optional<QString> original; // afterwards; nullopt: no copy
    } cases[] = {
        {"005, typed short after a code not listed",
         {QStringLiteral("7"), QStringLiteral("5")},
         QStringLiteral("005")},
        {"nessuna", {QStringLiteral("n")}, std::nullopt},
        {"Annulla", {QString()}, loadedcopy::OPEN_ORIGINAL},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        loadedcopy::forget(DATABASE, QStringLiteral("009"), a);
        loadedcopy::mark(DATABASE, QStringLiteral("009"), a, loadedcopy::OPEN_ORIGINAL);
        for (const auto &[absorbing, branch] : {std::pair{"001", "009"}, std::pair{"009", "005"}}) {
            branch::SxTotals totals;
            EXPECT_THROW(branch::mergeBranches(DATABASE, {QString::fromLatin1(absorbing), a},
                                               {{QString::fromLatin1(branch), a}}, totals),
                         branch::MergeRefused);
        }
        EXPECT_EQ(
            DATABASE.scalar(QStringLiteral("SELECT count(*) FROM FRONTESPIZIO WHERE CFD = ?"), {a})
                .toInt(),
            3);
        office.dialogs.clear();
        for (const QString &typed : c.typed)
            office.dialogs.answerInput(typed);
        // The refusal of a code not listed, and the box of Annulla.
        const qsizetype messages = c.typed.size() - 1 + (c.typed.last().isEmpty() ? 1 : 0);
        for (qsizetype i = 0; i < messages; ++i)
            office.dialogs.answer(platform::vbOK);
        EXPECT_EQ(loadedcopy::settleOpen(DATABASE, QStringLiteral("Titolo"), QStringLiteral("009"),
                                         a, QStringLiteral("annullato")),
                  !c.typed.last().isEmpty());
        EXPECT_EQ(office.dialogs.pending(), 0);
        const QList<txtest::Box> &boxes = office.dialogs.shown();
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_TRUE(boxes.first().isInput);
        EXPECT_EQ(
            boxes.first().text,
            QStringLiteral("La dichiarazione 009 COPIA (codice fiscale 01234567890) e' stata "
                           "caricata dal file accanto ad altre dello stesso codice fiscale, e "
                           "non e' registrato da quale dichiarazione e' stato scritto il "
                           "file.\r\rDichiarazioni in archivio con lo stesso codice "
                           "fiscale:\r\r001  SEDE\r005  FILIALE\rN    nessuna: e' la "
                           "dichiarazione di un'altra ditta con questo codice fiscale (una "
                           "filiale, o una dichiarazione cancellata e ricaricata che nessuna "
                           "dell'elenco sostituisce)\r\rIndicare "
                           "il codice azienda della dichiarazione da cui e' stato scritto il "
                           "file (la 009 sara' registrata come sua copia), oppure N per "
                           "nessuna:"));
        if (c.typed.size() > 1) {
            EXPECT_EQ(boxes.at(1).text,
                      QStringLiteral("Codice azienda 007 non in elenco: indicare il codice di una "
                                     "delle dichiarazioni elencate, oppure N per nessuna"));
        }
        EXPECT_EQ(loadedcopy::originalOf(DATABASE, QStringLiteral("009"), a), c.original);
    }
    openKeyedTables();
}

// An older database's record, made as an earlier release made it: the copies, no original.
void olderRecord(const QList<std::pair<QString, QString>> &copies)
{
    DATABASE.execute(QStringLiteral("DROP TABLE CARICATIDAFILE"));
    DATABASE.execute(QStringLiteral("CREATE TABLE CARICATIDAFILE (CODAZI TEXT COLLATE NOCASE NOT "
                                    "NULL, CFD TEXT COLLATE NOCASE NOT NULL)"));
    DATABASE.execute(QStringLiteral("CREATE UNIQUE INDEX CARICATIDAFILE__CHIAVE ON CARICATIDAFILE "
                                    "(CODAZI, CFD)"));
    for (const auto &[codazi, cfd] : copies)
        DATABASE.execute(QStringLiteral("INSERT INTO CARICATIDAFILE (CODAZI, CFD) VALUES (?, ?)"),
                         {codazi, cfd});
}

// An employee certification of `payee` under the declarant's own code.
void ownCertification(const char *codazi, const QString &cfd, const char *payee, double income)
{
    DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP1 (CODAZI, CFD, CFS, CFP, LDIP1_1, "
                                    "LDIP1_5) VALUES (?, ?2, ?2, ?, ?, 10)"),
                     {QString::fromLatin1(codazi), cfd, QString::fromLatin1(payee), income});
}

// Head office 001 was deleted while its copy 009, loaded by an earlier release beside the real
// branch 005, stood: the update cannot tell what 009 is, as 005's rows are not 009's. It leaves it
// open, the merge refuses it until the clerk answers (the real branch offered, and "nessuna"), and
// answered "nessuna" the merge adds both sections SX: 505 and 501 make 1006, every certification
// stays.
TEST_F(ReloadedCopy, AnOlderDatabasesCopyStandingForADeletedHeadOfficeIsAskedAndMergedWhole)
{
    const QString a = key16(CFD_001);
    closeTables();
    olderRecord({{QStringLiteral("009"), a}});
    DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES ('005', "
                                    "?1, 'FILIALE'), ('009', ?1, 'SEDE')"),
                     {a});
    ownCertification("005", a, "BRANCH80A01H501G", 820.19);
    ownCertification("009", a, "HEADXX80A01H501F", 6100);
    DATABASE.execute(QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ, SX_1, SX_8) VALUES "
                                    "('005', ?1, '001', 501, '1'), ('009', ?1, '001', 505, '1')"),
                     {a});
    CHIUDIDATABASE();
    office.openYearDatabase();
    EXPECT_TRUE(loadedcopy::originalOpen(DATABASE, QStringLiteral("009"), a))
        << loadedcopy::originalOf(DATABASE, QStringLiteral("009"), a)
               .value_or(QStringLiteral("no copy"))
               .toStdString();
    branch::SxTotals totals;
    EXPECT_THROW(branch::mergeBranches(DATABASE, {QStringLiteral("005"), a},
                                       {{QStringLiteral("009"), a}}, totals),
                 branch::MergeRefused);

    office.dialogs.clear();
    office.dialogs.answerInput(QStringLiteral("N"));
    EXPECT_TRUE(loadedcopy::settleOpen(DATABASE, QStringLiteral("Titolo"), QStringLiteral("009"), a,
                                       QStringLiteral("annullato")));
    EXPECT_EQ(office.dialogs.pending(), 0);
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_TRUE(office.dialogs.shown().first().text.contains(
        QStringLiteral("fiscale:\r\r005  FILIALE\rN    nessuna: ")))
        << office.dialogs.shown().first().text.toStdString();
    EXPECT_EQ(loadedcopy::originalOf(DATABASE, QStringLiteral("009"), a), std::nullopt);

    totals.clear();
    int asked = 0;
    const branch::MergeOutcome outcome =
        branch::mergeBranches(DATABASE, {QStringLiteral("005"), a}, {{QStringLiteral("009"), a}},
                              totals, txtest::picking(txtest::Pick::All, &asked));
    ASSERT_TRUE(outcome.done);
    EXPECT_DOUBLE_EQ(DATABASE
                         .scalar(QStringLiteral("SELECT SX_1 FROM QUADROSX WHERE CODAZI = '005' "
                                                "AND SEQ = '001'"))
                         .toDouble(),
                     1006);
    EXPECT_EQ(
        DATABASE.scalar(QStringLiteral("SELECT count(*) FROM QUADROLDIP1 WHERE CODAZI = '005'"))
            .toInt(),
        2);
    openKeyedTables();
}

// A copy whose original went into a declaration of another fiscal code (merged there) is told
// with the question all the same: beside the declarations of its code, it offers those of
// another code that hold rows of every one of its payees (never one sharing a payee or two), and
// the answer records the copy of that one. A copy that nothing may be a copy of is told so, with
// what clears it: N keeps it as a declaration of its own; the run names it so.
TEST_F(ReloadedCopy, AnOpenCopyIsOfferedTheDeclarationsHoldingItsPayeesUnderAnyCode)
{
    const QString a = key16(CFD_001);
    const QString b = key16(QStringLiteral("09876543210"));
    const QString c = key16(QStringLiteral("11223344556"));
    const QString d = key16(QStringLiteral("22334455667"));
    closeTables();
    DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES ('001', "
                                    "?1, 'SEDE'), ('009', ?1, 'COPIA'), ('003', ?2, 'GAMMA'), "
                                    "('004', ?3, 'DELTA'), ('019', ?4, 'SOLA')"),
                     {a, b, c, d});
    for (const auto &[codazi, cfd] : {std::pair{"009", a}, std::pair{"019", d}})
        loadedcopy::mark(DATABASE, QString::fromLatin1(codazi), cfd, loadedcopy::OPEN_ORIGINAL);
    ownCertification("009", a, "PAYONE80A01H501A", 100);
    ownCertification("009", a, "PAYTWO80A01H501B", 200);
    // 009's original went into 003, which holds its own worker too.
    ownCertification("003", b, "PAYONE80A01H501A", 100);
    ownCertification("003", b, "PAYTWO80A01H501B", 200);
    ownCertification("003", b, "GAMMAX80A01H501C", 300);
    // 004 pays one of them as well.
    ownCertification("004", c, "PAYONE80A01H501A", 100);
    ownCertification("019", d, "SOLAXX80A01H501D", 50);

    office.dialogs.clear();
    office.dialogs.answerInput(QStringLiteral("3"));
    EXPECT_TRUE(loadedcopy::settleOpen(DATABASE, QStringLiteral("Titolo"), QStringLiteral("009"), a,
                                       QStringLiteral("annullato")));
    EXPECT_EQ(office.dialogs.pending(), 0);
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.shown().first().text,
              QStringLiteral(
                  "La dichiarazione 009 COPIA (codice fiscale 01234567890) e' stata caricata dal "
                  "file accanto ad altre dello stesso codice fiscale, e non e' registrato da quale "
                  "dichiarazione e' stato scritto il file.\r\rDichiarazioni in archivio con lo "
                  "stesso codice fiscale:\r\r001  SEDE\r\rDichiarazioni con un altro codice "
                  "fiscale e le righe di tutti i percettori del file (quella da cui e' stato "
                  "scritto vi puo' essere stata accorpata, o puo' avere cambiato codice "
                  "fiscale):\r\r003  GAMMA (codice fiscale 09876543210)\rN    nessuna: e' la "
                  "dichiarazione di un'altra ditta con questo codice fiscale (una filiale, o una "
                  "dichiarazione cancellata e ricaricata che nessuna dell'elenco "
                  "sostituisce)\r\rIndicare il codice azienda della dichiarazione da cui e' "
                  "stato scritto il file (la 009 sara' registrata come sua copia), oppure N per "
                  "nessuna:"));
    if (!qEnvironmentVariable("TX_SCREENSHOTS").isEmpty())
        txtest::inputScreenshot(office.dialogs.shown().first().title,
                                office.dialogs.shown().first().text,
                                QStringLiteral("open_copy_question_other_code"));
    EXPECT_EQ(loadedcopy::originalOf(DATABASE, QStringLiteral("009"), a), QStringLiteral("003"));
    EXPECT_EQ(loadedcopy::standingOriginal(DATABASE, QStringLiteral("009"), a),
              QStringLiteral("003"))
        << "left out of a run beside 003";

    // Nothing to merge with: told so, and the run says what clears it.
    const QString told = loadedcopy::openCopyReason(DATABASE, QStringLiteral("019"), d);
    EXPECT_EQ(told, QStringLiteral("copia ricaricata di cui non si sa l'originale, e nessuna "
                                   "dichiarazione in archivio puo' esserlo: non scritta; per "
                                   "scriverla rispondere N alla domanda che la generazione pone "
                                   "all'avvio, oppure cancellarla con 'Frontespizio'"));
    EXPECT_FALSE(told.contains(QStringLiteral("Accorpamento"))) << "nothing to merge with";
    office.dialogs.clear();
    office.dialogs.answerInput(QStringLiteral("N"));
    EXPECT_TRUE(loadedcopy::settleOpen(DATABASE, QStringLiteral("Titolo"), QStringLiteral("019"), d,
                                       QStringLiteral("annullato")));
    EXPECT_EQ(office.dialogs.pending(), 0);
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.shown().first().text,
              QStringLiteral(
                  "La dichiarazione 019 SOLA (codice fiscale 22334455667) e' stata caricata dal "
                  "file accanto ad altre dello stesso codice fiscale, e non e' registrato da quale "
                  "dichiarazione e' stato scritto il file.\r\rIn archivio non c'e' alcuna "
                  "dichiarazione da cui possa essere stato scritto il file: nessuna con lo stesso "
                  "codice fiscale, ne' con un altro codice fiscale e le righe di tutti i "
                  "percettori del file.\r\rN    nessuna: e' la dichiarazione di un'altra ditta "
                  "con questo codice fiscale (una filiale, o una dichiarazione cancellata e "
                  "ricaricata che nessuna dell'elenco sostituisce)\r\rIndicare N: la 019 sara' "
                  "registrata come dichiarazione a se' e il file telematico la scrivera'. Se e' "
                  "una copia da non tenere, annullare e cancellarla con 'Frontespizio' "
                  "(\"Cancella dichiarazione\"):"));
    if (!qEnvironmentVariable("TX_SCREENSHOTS").isEmpty())
        txtest::inputScreenshot(office.dialogs.shown().first().title,
                                office.dialogs.shown().first().text,
                                QStringLiteral("open_copy_question_nothing"));
    EXPECT_EQ(loadedcopy::originalOf(DATABASE, QStringLiteral("019"), d), std::nullopt);
    openKeyedTables();
}

// The office's declaration took another fiscal code after its file was written, and a real branch
// stands under the code of before: its file loaded again there may be named the copy of the
// declaration of the new code, which holds every payee of the file; the copy is recorded of it.
TEST_F(ReloadedCopy, AFileOfADeclarationThatTookAnotherCodeLoadsAsItsCopy)
{
    const QString path = writeSampleFile();
    const QString moved = key16(QStringLiteral("07777777770"));
    closeTables();
    cover::CAMBIACF(DATABASE, QStringLiteral("001"), key16(CFD_001), moved);
    DATABASE.execute(
        QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES ('005', ?, "
                       "'FILIALE')"),
        {key16(CFD_001)});
    reloadUnder(path, QStringLiteral("009"), false, QStringLiteral("001"));
    EXPECT_EQ(originalOf("009"), QStringLiteral("001"));
    EXPECT_EQ(loadedcopy::standingOriginal(DATABASE, QStringLiteral("009"), key16(CFD_001)),
              QStringLiteral("001"));
}

} // namespace
