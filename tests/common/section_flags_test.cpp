/*
 * Checks that the presence flags of two declaration sections, ST and SX, agree with the rows
 * stored for them. The fixture opens a database and fills it with two declarations of one company
 * plus one agent of that company. Each test then inserts section rows, calls the functions under
 * test and reads the three flags of a section back as one joined string. So "111" means all set,
 * "000" all cleared and "" never written.
 */
#include "db/database.h"
#include "section_flags.h"
#include "shared_state.h"
#include "tests/support/temp_archive.h"

#include <QVariantList>
#include <gtest/gtest.h>

namespace {

const QString COMPANY = QStringLiteral("001");
const QString CFD = QStringLiteral("RSSMRA70A01H501U");
const QString OTHER_CFD = QStringLiteral("VRDLGU70A01H501X");
const QString AGENT = QStringLiteral("002");
// Padded with five spaces to 16 characters, the length of the other fiscal codes. The same
// constant goes into ANAGSOSTITUTI and QUADROST, so both hold identical text.
const QString AGENT_CF = QStringLiteral("01234567890     ");
const QString STRANGER = QStringLiteral("003");

class SectionFlags : public ::testing::Test
{
protected:
    void SetUp() override
    {
        archive.openYearDatabase();
        // Flags start as empty strings rather than NULL, since joining a NULL with || would make
        // the whole result NULL.
        for (const QString &cfd : {CFD, OTHER_CFD})
            DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_45, FR_66, "
                                            "FR_74, FR_46, FR_67, FR_75) "
                                            "VALUES (?, ?, '', '', '', '', '', '')"),
                             {COMPANY, cfd});
        // ASOST_10 holds the company the agent belongs to, while CODAZI is the agent's own code:
        // here 002 acts for 001.
        DATABASE.execute(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) "
                                        "VALUES (?, ?, ?)"),
                         {AGENT, AGENT_CF, COMPANY});
    }

    void stLine(const QString &codazi, const QString &cfd, const QString &cfs)
    {
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1) "
                                        "VALUES (?, ?, ?, '200701')"),
                         {codazi, cfd, cfs});
    }

    // A column name cannot be a bound parameter, so it is put into the SQL text as a quoted
    // identifier; the values are still bound.
    void sxRow(const QString &cfd, const QString &seq, const QString &field, const QVariant &value)
    {
        DATABASE.execute(
            QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ, \"%1\") VALUES (?, ?, ?, ?)")
                .arg(field),
            {COMPANY, cfd, seq, value});
    }

    QString flags(const QString &cfd, const char *a, const char *b, const char *c)
    {
        return DATABASE
            .scalar(QStringLiteral("SELECT %1 || %2 || %3 FROM FRONTESPIZIO WHERE CODAZI = ? "
                                   "AND CFD = ?")
                        .arg(QLatin1String(a), QLatin1String(b), QLatin1String(c)),
                    {COMPANY, cfd})
            .toString();
    }
    QString stFlags(const QString &cfd = CFD) { return flags(cfd, "FR_45", "FR_66", "FR_74"); }
    QString sxFlags(const QString &cfd = CFD) { return flags(cfd, "FR_46", "FR_67", "FR_75"); }

    // GoogleTest builds a new fixture for each test, so rows and flags do not carry over from one
    // test to the next.
    txtest::TempArchive archive;
};

TEST_F(SectionFlags, StFlagsFollowTheLinesTheTelematicFileCarries)
{
    struct Case
    {
        const char *name;
        QString codazi, cfd, cfs;
        bool present;
    };
    // The last two cases break one half of the match each: 001 with the agent's fiscal code, then
    // 003 with that same code. Neither the company nor the fiscal code is enough alone.
    const Case cases[] = {
        {"declarant's own line", COMPANY, CFD, CFD, true},
        {"a line of one of its agents", AGENT, CFD, AGENT_CF, true},
        {"a line of another declarant", COMPANY, OTHER_CFD, OTHER_CFD, false},
        {"an agent's line of another declarant", AGENT, OTHER_CFD, AGENT_CF, false},
        {"a line under a fiscal code that is no agent", COMPANY, CFD, AGENT_CF, false},
        {"a line of a company that is no agent of it", STRANGER, CFD, AGENT_CF, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DATABASE.execute(QStringLiteral("DELETE FROM QUADROST"));
        stLine(c.codazi, c.cfd, c.cfs);
        // Starting from both values proves that the call sets flags that were 0 and clears flags
        // that were 1. The UPDATE has no WHERE, so the other declaration gets the start value too
        // and can be compared with it below.
        for (const QString &start : {QStringLiteral("1"), QStringLiteral("0")}) {
            DATABASE.execute(QStringLiteral("UPDATE FRONTESPIZIO SET FR_45 = ?, FR_66 = ?, "
                                            "FR_74 = ?"),
                             {start, start, start});
            EXPECT_EQ(sectionStPresent(DATABASE, COMPANY, CFD), c.present);
            setSectionStFlags(DATABASE, COMPANY, CFD);
            EXPECT_EQ(stFlags(), c.present ? "111" : "000");
            // Another declaration of the same company is left as it was, and so are SX flags.
            EXPECT_EQ(stFlags(OTHER_CFD), start + start + start);
            EXPECT_EQ(sxFlags(), "");
        }
    }
}

TEST_F(SectionFlags, SxFlagsFollowWhatTheTelematicFileWrites)
{
    struct Row
    {
        const char *seq, *field;
        QVariant value;
    };
    struct Case
    {
        const char *name;
        std::vector<Row> rows;
        bool present;
    };
    // Sequence 001 is the totals row, the others are details. Amounts are summed before the test
    // for zero, so 5.0 and -5.0 give no section, while the text "7,25" with its decimal comma
    // counts as an amount.
    const Case cases[] = {
        {"no rows", {}, false},
        {"rows of zeros", {{"001", "SX_1", 0.0}, {"002", "SX_3", 0.0}}, false},
        {"an amount in a detail row", {{"002", "SX_4", 12.5}}, true},
        {"an amount in the totals row", {{"001", "SX_20", 3.0}}, true},
        {"a ticked box in the totals row", {{"001", "SX_9", QStringLiteral("1")}}, true},
        {"an unticked box", {{"001", "SX_9", QStringLiteral("0")}}, false},
        // Only the totals row carries these columns in the file.
        {"a totals column on a detail row", {{"002", "SX_20", 3.0}}, false},
        {"a box ticked on a detail row", {{"003", "SX_8", QStringLiteral("1")}}, false},
        {"amounts that cancel out", {{"002", "SX_2", 5.0}, {"003", "SX_2", -5.0}}, false},
        {"an amount kept as text", {{"002", "SX_5", QStringLiteral("7,25")}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DATABASE.execute(QStringLiteral("DELETE FROM QUADROSX"));
        for (const Row &r : c.rows)
            sxRow(CFD, QString::fromLatin1(r.seq), QString::fromLatin1(r.field), r.value);
        // Rows of another declaration never count.
        sxRow(OTHER_CFD, QStringLiteral("002"), QStringLiteral("SX_2"), 99.0);
        EXPECT_EQ(sectionSxPresent(DATABASE, COMPANY, CFD), c.present);
        setSectionSxFlags(DATABASE, COMPANY, CFD);
        // Flags are not reset between cases, so "an unticked box" must turn the "111" left by the
        // ticked one into "000".
        EXPECT_EQ(sxFlags(), c.present ? "111" : "000");
        EXPECT_EQ(stFlags(), "");
    }
}

TEST_F(SectionFlags, BothAtOnceAndInsideARolledBackTransaction)
{
    stLine(COMPANY, CFD, CFD);
    sxRow(CFD, QStringLiteral("002"), QStringLiteral("SX_2"), 1.0);
    {
        // Nothing commits this transaction, so leaving the block rolls it back; the check inside
        // still sees the new flags because it reads through the same connection.
        db::Transaction t(DATABASE);
        setSectionFlags(DATABASE, COMPANY, CFD);
        EXPECT_EQ(stFlags() + sxFlags(), "111111");
    }
    // The caller's transaction decides: rolled back, the flags are as before.
    EXPECT_EQ(stFlags() + sxFlags(), "");
    setSectionFlags(DATABASE, COMPANY, CFD);
    EXPECT_EQ(stFlags() + sxFlags(), "111111");
    DATABASE.execute(QStringLiteral("DELETE FROM QUADROST"));
    DATABASE.execute(QStringLiteral("DELETE FROM QUADROSX"));
    // With both tables empty, the flags set just above must be cleared, not merely left alone.
    setSectionFlags(DATABASE, COMPANY, CFD);
    EXPECT_EQ(stFlags() + sxFlags(), "000000");
    // A declaration that is not there is no error: nothing to flag.
    EXPECT_NO_THROW(setSectionFlags(DATABASE, STRANGER, CFD));
}

} // namespace
