// The writing of a certification without its window: the row, the count of payees on the cover
// page, and the rule that both change or neither does.

#include "freel_fixture.h"

#include "db/db_error.h"
#include "db/recordset.h"
#include "freel/certification_store.h"
#include "tests/support/row_gone.h"

namespace txtest {
namespace {

// Runs the store and delete functions straight against a seeded archive, with no page or dialogs
// in between. In the seed, cover page 001 counts two payees: ROSSI with two certifications and
// BIANCHI with one, SEQ 1 to 3 in all. NERI has none, so a first certification for NERI raises the
// count to 3. Each test makes one or more changes, then reads the tables back through the helpers
// below.
class FreelStoreTest : public FreelTest
{
protected:
    void SetUp() override
    {
        FreelTest::SetUp();
        seedOffice(QStringLiteral("2"));
    }

    static freel::DeclarationKey declaration() { return {QStringLiteral("001"), CFD_001}; }
    // The declarant's code fills both the second and third place, so these certifications are the
    // declarant's own, not an agent's. A seq of 0 asks for a new certification; any other value
    // names the stored row to rewrite or delete.
    static freel::CertificationKey key(const QString &cfp, qlonglong seq = 0)
    {
        return {QStringLiteral("001"), CFD_001, CFD_001, cfp, seq};
    }
    // Reads FR_44 as a number, so zero padding makes no difference here; counters() compares the
    // stored text instead.
    static qlonglong counter()
    {
        return DATABASE
            .scalar(QStringLiteral("SELECT FR_44 FROM FRONTESPIZIO WHERE CODAZI = '001'"))
            .toLongLong();
    }
    // The three counters in a fixed order as stored text: a comparison with three equal strings
    // checks both that they agree and that they are written without leading zeros.
    static QStringList counters()
    {
        db::Recordset rs = DATABASE.openQuery(
            QStringLiteral("SELECT FR_44, FR_65, FR_73 FROM FRONTESPIZIO WHERE CODAZI = ?"),
            {QStringLiteral("001")});
        QStringList values;
        for (const char *f : {"FR_44", "FR_65", "FR_73"})
            values << rs.text(QString::fromLatin1(f));
        return values;
    }
    // Counts by payee alone, whatever the declaration or agent, so a row written under the wrong
    // owner would still show up.
    static qlonglong rows(const QString &cfp)
    {
        return DATABASE
            .scalar(QStringLiteral("SELECT count(*) FROM QUADROLAUT WHERE CFP = ?"), {cfp})
            .toLongLong();
    }
    // The payee's lowest remaining SEQ, looked up again at each call. With no rows left min() is
    // NULL and this gives 0, which key() takes as a new certification, so call it while the payee
    // still has one.
    static qlonglong firstSeq(const QString &cfp)
    {
        return DATABASE
            .scalar(QStringLiteral("SELECT min(SEQ) FROM QUADROLAUT WHERE CFP = ?"), {cfp})
            .toLongLong();
    }
};

TEST_F(FreelStoreTest, ANewCertificationIsStoredAsTypedAndCountsItsPayeeOnce)
{
    freel::CertificationEntry entry;
    entry.reason = QStringLiteral("A");
    entry.year = QStringLiteral("2006");
    entry.advance = true;
    // Amounts are keyed by the number of their LAUT_ column and given as typed, with a point for
    // thousands and a comma for decimals: "1.234,50" must come back as 1234.5. Entry 14 is there
    // to be ignored.
    entry.amounts = {
        {4, QStringLiteral("1.234,50")}, {7, QStringLiteral("abc")}, {14, QStringLiteral("99")}};
    bool counted = false;
    const qlonglong seq = freel::storeCertification(DATABASE, declaration(), key(NERI), entry,
                                                    [&] { counted = true; });
    EXPECT_TRUE(counted);
    // NERI is new to the declaration, so the count goes from 2 to 3 in all three columns.
    EXPECT_EQ(counters(), QStringList(3, QStringLiteral("3")));
    db::Recordset stored =
        DATABASE.openQuery(QStringLiteral("SELECT * FROM QUADROLAUT WHERE SEQ = ?"), {seq});
    ASSERT_EQ(stored.recordCount(), 1);
    EXPECT_EQ(stored.text(QStringLiteral("CFP")), NERI);
    EXPECT_EQ(stored.text(QStringLiteral("LAUT_1")), QStringLiteral("A"));
    EXPECT_EQ(stored.text(QStringLiteral("LAUT_2")), QStringLiteral("2006"));
    EXPECT_EQ(stored.text(QStringLiteral("LAUT_3")), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(stored.value(QStringLiteral("LAUT_4")).toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(stored.value(QStringLiteral("LAUT_7")).toDouble(), 0)
        << "what is no number stores 0";
    EXPECT_TRUE(stored.value(QStringLiteral("LAUT_14")).isNull())
        << "the printed flag is no amount of the page";

    // A second one of the same payee is counted again and leaves the count as it was; an update
    // of the first does not count at all.
    freel::storeCertification(DATABASE, declaration(), key(NERI), entry);
    EXPECT_EQ(counter(), 3);
    // The first store left the flag true; it must be cleared for the update below to prove that
    // the callback is not run.
    counted = false;
    entry.amounts = {{4, QStringLiteral("5")}};
    EXPECT_EQ(freel::storeCertification(DATABASE, declaration(), key(NERI, seq), entry,
                                        [&] { counted = true; }),
              seq);
    EXPECT_FALSE(counted);
    EXPECT_EQ(rows(NERI), 2);
    EXPECT_EQ(counter(), 3);
    EXPECT_DOUBLE_EQ(
        DATABASE.scalar(QStringLiteral("SELECT LAUT_4 FROM QUADROLAUT WHERE SEQ = ?"), {seq})
            .toDouble(),
        5);
}

TEST_F(FreelStoreTest, DeletingMovesTheCountOnlyForThePayeesLastCertification)
{
    struct Case
    {
        const char *what;
        qlonglong counterAfter;
    };
    // The cases run in order on one archive, the second starting from what the first left. ROSSI
    // goes from two rows to one and the count stays 2; then from one to none and it drops to 1,
    // for BIANCHI.
    const Case cases[] = {
        {"one of two", 2},
        {"the last", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const qlonglong before = rows(ROSSI);
        freel::deleteCertification(DATABASE, declaration(), key(ROSSI, firstSeq(ROSSI)));
        EXPECT_EQ(rows(ROSSI), before - 1);
        EXPECT_EQ(counter(), c.counterAfter);
    }
}

// The count is taken from the table, not moved from the stored one: a counter out of step with
// the certifications (another workstation, another program) is right again after a change.
TEST_F(FreelStoreTest, ACounterOutOfStepIsRightAgainAfterAStoreOrADeletion)
{
    freel::CertificationEntry entry;
    // Puts two of the counters wrong in different directions. Adding or subtracting one could not
    // bring both back to 2; only a fresh count of the payees can.
    DATABASE.execute(QStringLiteral("UPDATE FRONTESPIZIO SET FR_44 = '0', FR_65 = '9'"));
    freel::deleteCertification(DATABASE, declaration(), key(ROSSI, firstSeq(ROSSI)));
    EXPECT_EQ(counters(), QStringList(3, QStringLiteral("2")));
    // Another workstation stored the payee's first certification: storing a second one here
    // counts the payee once.
    DATABASE.execute(
        QStringLiteral("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP) VALUES (?, ?, ?, ?)"),
        {QStringLiteral("001"), CFD_001, CFD_001, NERI});
    // The row inserted above left the counters at 2. NERI already has a certification by now, so a
    // rule that adds one only for a payee's first would stay at 2; recounting gives 3.
    freel::storeCertification(DATABASE, declaration(), key(NERI), entry);
    EXPECT_EQ(counters(), QStringList(3, QStringLiteral("3")));
}

TEST_F(FreelStoreTest, ANewCertificationNeedsItsDeclarationAndPayee)
{
    const struct
    {
        const char *why;
        freel::DeclarationKey declaration;
        QString cfp;
        const char *description;
    } cases[] = {
        {"no such payee", declaration(), QStringLiteral("XXXXXX00X00X000X"),
         "Il percettore non esiste piu' in archivio"},
        {"no such declaration",
         {QStringLiteral("009"), CFD_001},
         NERI,
         "La dichiarazione non esiste piu' in archivio"},
    };
    freel::CertificationEntry entry;
    entry.amounts = {{4, QStringLiteral("10")}};
    // Both cases share one archive, since a refused store must leave nothing behind for the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        expectRowGone(
            [&] { freel::storeCertification(DATABASE, c.declaration, key(c.cfp), entry); },
            QString::fromLatin1(c.description));
        EXPECT_EQ(rows(c.cfp), 0);
        EXPECT_EQ(counter(), 2);
    }
}

// A stored certification is written again only while its declaration, its payee and the
// certification itself are in the archive: otherwise nothing is written, least of all a new row
// under no cover page.
TEST_F(FreelStoreTest, AStoredCertificationIsWrittenOnlyWhileItAndItsOwnersExist)
{
    // The first case removes the certifications along with the cover page, yet the message must
    // name the declaration: the missing owner is reported ahead of the missing certification. The
    // second leaves the certifications in place, so finding the row is not enough to allow the
    // write.
    const struct
    {
        const char *why;
        QStringList deletions;
        const char *description;
    } cases[] = {
        {"the declaration deleted",
         {QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = '001'"),
          QStringLiteral("DELETE FROM QUADROLAUT")},
         "La dichiarazione non esiste piu' in archivio"},
        {"only the cover page deleted",
         {QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = '001'")},
         "La dichiarazione non esiste piu' in archivio"},
        {"the payee deleted",
         {QStringLiteral("DELETE FROM PERCPARCELLE WHERE CFP = '") + ROSSI + QLatin1Char('\'')},
         "Il percettore non esiste piu' in archivio"},
        {"the certification deleted",
         {QStringLiteral("DELETE FROM QUADROLAUT WHERE CFP = '") + ROSSI + QLatin1Char('\'')},
         "La certificazione non esiste piu' in archivio"},
    };
    freel::CertificationEntry entry;
    entry.amounts = {{4, QStringLiteral("10")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        window.reset();
        // Releases the old archive before the next is built; assigning alone would construct the
        // new one while the old still existed.
        office.reset();
        office = std::make_unique<TempArchive>();
        seedOffice(QStringLiteral("2"));
        // Taken before the deletions: afterwards ROSSI may have no rows, and the resulting 0 would
        // turn this update into a new certification.
        const qlonglong seq = firstSeq(ROSSI);
        for (const QString &sql : c.deletions)
            DATABASE.execute(sql);
        // Counted after the deletions, so it is 0, 3, 3 and 1 for the four cases.
        const qlonglong before =
            DATABASE.scalar(QStringLiteral("SELECT count(*) FROM QUADROLAUT")).toLongLong();
        expectRowGone(
            [&] { freel::storeCertification(DATABASE, declaration(), key(ROSSI, seq), entry); },
            QString::fromLatin1(c.description));
        EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT count(*) FROM QUADROLAUT")).toLongLong(),
                  before);
        // The highest seeded SEQ is 3 and belongs to BIANCHI, so it survives the deletion of
        // ROSSI's rows; an empty table gives NULL, read as 0. This catches a row replaced by a new
        // one, which the count alone would miss.
        EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT max(SEQ) FROM QUADROLAUT")).toLongLong(),
                  before == 0 ? 0 : 3);
    }
}

// A deletion that finds no row is refused, and the count of payees stays.
TEST_F(FreelStoreTest, ADeletionThatRemovesNoRowChangesNoCounter)
{
    // The SEQ exists but belongs to ROSSI while the key names NERI, so the deletion has to match
    // the payee as well as the number.
    expectRowGone(
        [&] { freel::deleteCertification(DATABASE, declaration(), key(NERI, firstSeq(ROSSI))); },
        QStringLiteral("La certificazione non esiste piu' in archivio"));
    EXPECT_EQ(counter(), 2);
    EXPECT_EQ(rows(ROSSI), 2);
}

TEST_F(FreelStoreTest, ACounterThatCannotBeWrittenLeavesTheCertificationUnwritten)
{
    // The trigger blocks only updates of the cover page. Writes to QUADROLAUT still succeed by
    // themselves, so a certification left unchanged below shows that its own write was undone.
    DATABASE.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON FRONTESPIZIO BEGIN "
                                    "SELECT RAISE(ABORT, 'locked'); END"));
    freel::CertificationEntry entry;
    entry.amounts = {{4, QStringLiteral("10")}};
    EXPECT_THROW(freel::storeCertification(DATABASE, declaration(), key(NERI), entry), db::DbError);
    EXPECT_EQ(rows(NERI), 0);
    // One of two leaves the count alone; the last one must move it.
    freel::deleteCertification(DATABASE, declaration(), key(ROSSI, firstSeq(ROSSI)));
    // ROSSI's last certification would take the count from 2 to 1, so the cover page must be
    // written and the refusal has to bring the deleted row back.
    EXPECT_THROW(freel::deleteCertification(DATABASE, declaration(), key(ROSSI, firstSeq(ROSSI))),
                 db::DbError);
    EXPECT_EQ(rows(ROSSI), 1);
    EXPECT_EQ(counter(), 2);
}

} // namespace
} // namespace txtest
