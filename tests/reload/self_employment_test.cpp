// The self-employment loader: new payees registered with the Part's widths, known payees left as
// they are, certifications under the declarant and its agents, appended or replacing, the merge
// of payees without a fiscal code, and a foreign payee whose fees fill two records.

#include "intake.h"
#include "load.h"

#include "import_fixture.h"
#include "shared_state.h"
#include "telematic_records.h"
#include "tests/support/telematic_builder.h"
#include "tests/support/temp_archive.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Codes are compared at their full width of 16 characters. The 11 digits here are followed by five
// blanks, while the 16-character codes of P1 and P2 need none.
const QString CFD = QStringLiteral("01234567890     ");
const QString AGENT = QStringLiteral("09876543210     ");
const QString P1 = QStringLiteral("RSSMRA80A01H501U");
const QString P2 = QStringLiteral("BNCLGU75B02F205X");

class SelfEmployment : public ::testing::Test
{
protected:
    // The FRONTESPIZIO row for company 001 must exist before a load. Its FR_44 starts at '0', so
    // the '3' read after the first test's load can only come from that load.
    void SetUp() override
    {
        office.openYearDatabase();
        DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3, FR_44) "
                                        "VALUES ('001', ?, 'ALFA', '0')"),
                         {CFD});
    }

    // One staged H slot of a payee's certification.
    void stage(const QString &cfp, int seq, const QString &code, const QString &value)
    {
        // Raised before the insertion, so the first row is number 1. The member keeps counting
        // when a test empties the staging table, so later rows still get higher numbers.
        ++servizio;
        // CAMPO is the letter H, the eight-character code and the value padded to 16, or 25
        // characters for a short value. leftJustified() does not cut, so a longer value such as a
        // 48-character name is staged whole. SEQ and SERVIZIO are zero-filled to fixed widths,
        // which makes their order as text the same as their order as numbers.
        DATABASE.execute(QStringLiteral("INSERT INTO SUPPMAGNETICO (CAMPO, CFD, CFS, CFP, SEQ, "
                                        "SERVIZIO) VALUES (?, ?, ?, ?, ?, ?)"),
                         {QStringLiteral("H") + code + value.leftJustified(16), CFD, CFD, cfp,
                          QStringLiteral("%1").arg(seq, 16, 10, QLatin1Char('0')),
                          QStringLiteral("%1").arg(servizio, 20, 10, QLatin1Char('0'))});
    }

    // Loads the fixture's declarant under company 001 and hands back the context, so that a test
    // can read what the load set in it. No stretch of rows and no intake copy are given, so the
    // staged rows are looked up in the table. Check3 carries the choice between appending and
    // replacing.
    reload::LoadContext load(bool append = false)
    {
        reload::LoadContext context;
        context.CODAZICARICO = QStringLiteral("001");
        context.CFDCARICO = CFD;
        context.listLine = QStringLiteral("- Dic. da acquisire - ") + CFD + QStringLiteral(" ALFA");
        context.Check3 = append;
        reload::RICARICAMOD770(DATABASE, context);
        return context;
    }

    // QList::value(0) gives an empty map when no row matches, so a missing payee shows as
    // isEmpty() instead of an index out of range.
    static QVariantMap payee(const QString &cfp)
    {
        return txtest::rowsOf(DATABASE, QStringLiteral("PERCPARCELLE"), QStringLiteral("CFP = ?"),
                              {cfp})
            .value(0);
    }
    static QList<QVariantMap> certifications(const QString &where = {},
                                             const QVariantList &params = {})
    {
        return txtest::rowsOf(DATABASE, QStringLiteral("QUADROLAUT"), where, params);
    }

    txtest::TempArchive office;
    int servizio = 0;
};

TEST_F(SelfEmployment, NewPayeesAreRegisteredAndKnownOnesKept)
{
    // P2 is in the registry before the load under a name other than the staged one. If the loader
    // overwrote known payees, NUOVO would replace VECCHIO.
    DATABASE.execute(QStringLiteral("INSERT INTO PERCPARCELLE (CFP, APARC_1) VALUES (?, "
                                    "'VECCHIO')"),
                     {P2});
    const QString longName = QStringLiteral("STUDIO ASSOCIATO BIANCHI VERDI E ROSSI DI MILANO");
    // Rows of one payee must stand together, because the loop below starts a new SEQ whenever the
    // payee changes. P1 gets 2, P2 gets 3 and the company gets 4.
    const std::tuple<QString, const char *, QString> given[] = {
        {P1, "AU001002", "ROSSI"},
        {P1, "AU001003", "MARIO"},
        {P1, "AU001005", "01021980"},
        {P1, "AU001010", "5"},
        {P1, "AU001012", "X"},
        {P1, "AU001018", "A"},
        {P1, "AU001019", "2006"},
        {P1, "AU001020", "1"},
        {P1, "AU001021", "1234,5"},
        {P1, "AU001026", "  246,999"},
        {P2, "AU001002", "NUOVO"},
        {P2, "AU001021", "10"},
        {QStringLiteral("12345678901     "), "AU001002", longName},
        {QStringLiteral("12345678901     "), "AU001021", "5"},
    };
    int seq = 1;
    // Starts null and so differs from the first payee, which is why the first SEQ used is 2 and
    // not 1.
    QString last;
    for (const auto &[cfp, code, value] : given) {
        if (cfp != last)
            ++seq;
        last = cfp;
        stage(cfp, seq, QString::fromLatin1(code), value);
    }
    const reload::LoadContext context = load();
    EXPECT_EQ(context.SWCARICATO, 1);

    const QVariantMap p1 = payee(P1);
    // The comparison is exact, blanks included: APARC_9 must be 5 and one blank, APARC_8 two
    // blanks. The date staged as 01021980, day first, must come back as 19800201. An expected
    // empty text is also met by an SQL null, since toString() turns both into an empty string.
    const std::pair<const char *, const char *> expected[] = {
        {"APARC_1", "ROSSI"}, {"APARC_2", "MARIO"}, {"APARC_3", ""},   {"APARC_4", "19800201"},
        {"APARC_9", "5 "},    {"APARC_8", "  "},    {"APARC_15", "1"}, {"APARC_12", ""},
        {"APARC_13", ""},     {"APARC_14", ""},
    };
    for (const auto &[field, value] : expected)
        EXPECT_EQ(p1.value(QString::fromLatin1(field)).toString().toStdString(), value) << field;
    EXPECT_EQ(payee(P2).value(QStringLiteral("APARC_1")).toString(), QStringLiteral("VECCHIO"));
    // The first 30 of the name's 48 characters end exactly after VERDI, so the cut falls between
    // two words and trimmed() has nothing to remove.
    EXPECT_EQ(payee(QStringLiteral("12345678901     ")).value(QStringLiteral("APARC_1")),
              longName.left(30).trimmed());

    const QVariantMap c1 = certifications(QStringLiteral("CFP = ?"), {P1}).value(0);
    EXPECT_EQ(c1.value(QStringLiteral("LAUT_1")).toString(), QStringLiteral("A"));
    EXPECT_EQ(c1.value(QStringLiteral("LAUT_2")).toString(), QStringLiteral("2006"));
    EXPECT_EQ(c1.value(QStringLiteral("LAUT_3")).toString(), QStringLiteral("1"));
    EXPECT_EQ(c1.value(QStringLiteral("LAUT_4")).toDouble(), 1234.5);
    // The staged text has leading blanks and three decimals: 246,999 is rounded to cents and
    // becomes 247.
    EXPECT_EQ(c1.value(QStringLiteral("LAUT_8")).toDouble(), 247.0);
    EXPECT_EQ(c1.value(QStringLiteral("LAUT_5")).toDouble(), 0.0);
    // One certification for each of the three payees, the already registered P2 included. FR_44
    // must show the same count.
    EXPECT_EQ(certifications().size(), 3);
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT FR_44 FROM FRONTESPIZIO")).toString(),
              QStringLiteral("3"));
}

// A company's name, which the writer joins from its two fields into one value, comes back in
// the two fields as far as they hold it: a name that fits them is joined again as it was.
TEST_F(SelfEmployment, ACompanysNameComesBackInItsTwoFields)
{
    struct Case
    {
        const char *cfp, *name, *rest; // `rest` given as the payee's own AU003 when not null
        const char *first, *second;
    };
    // The first field holds 30 characters and the second 20. In the first case the last blank that
    // leaves at most 30 characters in front comes after LEGALE, so the name splits into 23 and 18
    // characters. The fourth case fills both fields exactly, 30 and 20. The fifth has no blank
    // early enough, so it is cut at 30 and the next 20 characters go into the second field.
    const Case cases[] = {
        {"12345678901", "STUDIO ASSOCIATO LEGALE TRIBUTARIO BIANCHI", nullptr,
         "STUDIO ASSOCIATO LEGALE", "TRIBUTARIO BIANCHI"},
        {"12345678902", "ROSSI  &  BIANCHI SRL", nullptr, "ROSSI  &  BIANCHI SRL", ""},
        {"12345678903", "STUDIO  DEI COMMERCIALISTI ASSOCIATI  DI  ROMA", nullptr,
         "STUDIO  DEI COMMERCIALISTI", "ASSOCIATI  DI  ROMA"},
        {"12345678904", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123 ABCDEFGHIJKLMNOPQRST", nullptr,
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "ABCDEFGHIJKLMNOPQRST"},
        // More than the two fields hold: what they hold is kept.
        {"12345678905", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ", nullptr,
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "456789 ABCDEFGHIJKLM"},
        // A name that comes with its second field, and a person's surname, are cut to 30.
        {"12345678906", "STUDIO ASSOCIATO LEGALE TRIBUTARIO BIANCHI", "SAS",
         "STUDIO ASSOCIATO LEGALE TRIBUT", "SAS"},
        {"RSSMRA80A01H501U", "DELLA ROVERE DI SAN GIOVANNI IN PERSICETO", nullptr,
         "DELLA ROVERE DI SAN GIOVANNI I", ""},
    };
    int seq = 0;
    for (const Case &c : cases) {
        const QString cfp = QString::fromLatin1(c.cfp).leftJustified(16);
        stage(cfp, ++seq, QStringLiteral("AU001002"), QString::fromLatin1(c.name));
        // Staged under the same SEQ as the name, so both belong to one payee block. With a second
        // field present the name is not split: it is cut at 30 and SAS stays as given.
        if (c.rest)
            stage(cfp, seq, QStringLiteral("AU001003"), QString::fromLatin1(c.rest));
        stage(cfp, seq, QStringLiteral("AU001021"), QStringLiteral("5"));
    }
    load();
    for (const Case &c : cases) {
        const QVariantMap p = payee(QString::fromLatin1(c.cfp).leftJustified(16));
        EXPECT_EQ(p.value(QStringLiteral("APARC_1")).toString().toStdString(), c.first) << c.cfp;
        EXPECT_EQ(p.value(QStringLiteral("APARC_2")).toString().toStdString(), c.second) << c.cfp;
    }
}

TEST_F(SelfEmployment, AgentsAppendAndReplace)
{
    // The registry ANAGSOSTITUTI is not emptied between the two rounds. In the second one the
    // agent is already known, and the count of one row at the end shows that it was found again
    // and not added twice.
    for (const bool append : {false, true}) {
        DATABASE.execute(QStringLiteral("DELETE FROM SUPPMAGNETICO"));
        DATABASE.execute(QStringLiteral("DELETE FROM QUADROLAUT"));
        // A certification already stored for P2, who is not staged. Whether it survives the load
        // tells appending from replacing.
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP, LAUT_4) "
                                        "VALUES ('001', ?, ?, ?, 1)"),
                         {CFD, CFD, P2});
        stage(P1, 2, QStringLiteral("AU001021"), QStringLiteral("1"));
        // The same agent twice: one look-up, one deletion.
        for (int i = 0; i < 2; ++i) {
            // A row AU000000 names the agent to whom the following rows belong. The amount 1
            // staged before it therefore stays under the declarant, and the two amounts 2 go to
            // the agent.
            stage(P1, 2, QStringLiteral("AU000000"), AGENT);
            stage(P1, 2, QStringLiteral("AU001021"), QStringLiteral("2"));
        }
        load(append);
        // Replacing leaves only the staged certification, while appending leaves the stored one
        // beside it.
        EXPECT_EQ(certifications(QStringLiteral("CODAZI = '001'")).size(), append ? 2 : 1);
        const QList<QVariantMap> agents = certifications(QStringLiteral("CFS = ?"), {AGENT});
        // Were the agent's rows deleted again at its second mention, the first certification just
        // loaded would be lost and one would remain. The assertion also guards the indexing of
        // agents[0].
        ASSERT_EQ(agents.size(), 2) << append;
        EXPECT_EQ(agents[0].value(QStringLiteral("CODAZI")).toString(), QStringLiteral("002"))
            << "the certification before the agent row stays the declarant's";
        EXPECT_EQ(txtest::rowsOf(DATABASE, QStringLiteral("ANAGSOSTITUTI")).size(), 1);
    }
}

TEST_F(SelfEmployment, PayeesWithoutCodeMergeIntoTheFirstRegistered)
{
    // The doubled apostrophe is SQL's way to write D'ARCO. Name, first name and birth date equal
    // those staged below, where 19700101 is written 01011970, and only the code differs.
    DATABASE.execute(QStringLiteral("INSERT INTO PERCPARCELLE (CFP, APARC_1, APARC_2, APARC_4) "
                                    "VALUES ('*STRANIERO000003', 'D''ARCO', 'JOHN', '19700101')"));
    const QString fresh = QStringLiteral("*STRANIERO000007");
    stage(fresh, 2, QStringLiteral("AU001002"), QStringLiteral("D'ARCO"));
    stage(fresh, 2, QStringLiteral("AU001003"), QStringLiteral("JOHN"));
    stage(fresh, 2, QStringLiteral("AU001005"), QStringLiteral("01011970"));
    stage(fresh, 2, QStringLiteral("AU001021"), QStringLiteral("100"));
    // Its next certification carries no payee values and follows the same payee.
    stage(fresh, 3, QStringLiteral("AU002021"), QStringLiteral("200"));
    load();
    const QList<QVariantMap> moved = certifications(QStringLiteral("CFP = '*STRANIERO000003'"));
    // Both certifications move to the registered code, including the second, which brings no name
    // of its own to match by.
    EXPECT_EQ(moved.size(), 2);
    EXPECT_TRUE(payee(fresh).isEmpty()) << "the second registry row goes";
    EXPECT_FALSE(payee(QStringLiteral("*STRANIERO000003")).isEmpty());
}

TEST_F(SelfEmployment, AForeignPayeeOverTwoRecordsIsOnePayee)
{
    // Four certifications of 21 fields and the payee block: more than one record holds.
    txtest::TelematicRecord first(QLatin1Char('H'), CFD, 1);
    txtest::TelematicRecord second(QLatin1Char('H'), CFD, 1);
    int used = 0;
    // The first 75 slots go into one record and the rest into the other. There are 2 + 4 × 21 =
    // 86, so the second gets 11. The break falls inside the fourth certification: column 27 is the
    // last in the first record and column 28 opens the second.
    auto slot = [&](const QString &code, const QString &value) {
        (used++ < 75 ? first : second).slot(code, value);
    };
    slot(QStringLiteral("AU001002"), QStringLiteral("SMITH"));
    slot(QStringLiteral("AU001003"), QStringLiteral("JOHN"));
    for (int row = 1; row <= 4; ++row)
        for (int column = 18; column <= 38; ++column)
            slot(QStringLiteral("AU%1%2")
                     .arg(row, 3, 10, QLatin1Char('0'))
                     .arg(column, 3, 10, QLatin1Char('0')),
                 column == 18   ? QStringLiteral("A")
                 : column == 19 ? QStringLiteral("2006")
                                : QStringLiteral("%1").arg(row * 100 + column));
    const QString path = office.archive() + QStringLiteral("/H.001");
    {
        // The inner scope closes the file, which writes out its buffer before RICARICA opens the
        // same path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(txtest::telematicFile({first, second}));
    }
    reload::IntakeState state = reload::beginLoad(DATABASE);
    reload::RICARICA(DATABASE, path, state, true);
    load();
    EXPECT_EQ(txtest::rowsOf(DATABASE, QStringLiteral("PERCPARCELLE")).size(), 1);
    const QList<QVariantMap> rows = certifications();
    ASSERT_EQ(rows.size(), 4);
    // The two records share one generated code, the first number of the series. Taking the second
    // record for a new payee would give a second registry row and split the fourth certification.
    for (const QVariantMap &r : rows)
        EXPECT_EQ(r.value(QStringLiteral("CFP")).toString(), QStringLiteral("*STRANIERO000001"));
}

} // namespace
