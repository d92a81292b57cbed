// Where a load finds its declarant's staged rows: the stretch of the staging table the list gives
// each declaration, declarants whose records are interleaved with another's, and the quick reading
// of the staged keys and counters.

#include "declaration_list.h"
#include "intake.h"
#include "load.h"
#include "load_statements.h"
#include "reload_values.h"
#include "vb.h"

#include "import_fixture.h"
#include "shared_state.h"
#include "tests/support/telematic_builder.h"
#include "tests/support/temp_archive.h"

#include <QFile>
#include <gtest/gtest.h>

using txtest::TelematicRecord;

namespace {

// The expected values are not listed: vb::Val is the measure, and reload::val must give the same
// number for each text. Any 18 digits fit a signed 64-bit integer, while 19 may not, so the list
// has texts on both sides of that limit. The last one is longer still but consists mostly of
// leading zeros.
TEST(StagedValues, DigitsReadAsTheGeneralParseReadsThem)
{
    const char *const texts[] = {
        "",
        "0",
        "007",
        "0000000000000001",
        "123456789012345678",
        // Past 18 digits, blanks, signs, points and letters take the general parse.
        "1234567890123456789",
        " 12",
        "1 2",
        "-3",
        "+4",
        "1.5",
        "12A",
        "A07",
        "1,5",
        "00000000000000000000000099",
    };
    for (const char *text : texts)
        EXPECT_EQ(reload::val(QString::fromLatin1(text)), vb::Val(QString::fromLatin1(text)))
            << text;
}

// Amounts use a decimal comma and are rounded to cents, so 0,015 becomes 0.02. The list covers
// signs, a missing decimal or whole part, leading zeros, a thousands point, surrounding blanks and
// numbers of up to 16 digits. Zero and minus zero compare equal, so the sign of -0,00 is not
// tested.
TEST(StagedValues, AmountsReadAsTheGeneralParseReadsThem)
{
    const char *const amounts[] = {
        "0",
        "0,00",
        "-0,00",
        "+0",
        "1234,56",
        "-1234,56",
        "12,5",
        "12,",
        "007,05",
        "1,01",
        "999999999999,99",
        "9999999999999,99",
        "90071992547409,93",
        "123456789012345",
        "1234567890123456",
        "0,015",
        "1.234,56",
        " 12,34 ",
        ",5",
    };
    for (const char *amount : amounts) {
        const QString text = QString::fromLatin1(amount);
        EXPECT_EQ(reload::fileAmount(QStringLiteral("DB001001"), text),
                  std::round(vb::CDbl(text) * 100.0) / 100.0)
            << amount;
    }
    // Texts that are no amount must raise error 13, and the message must name the field and quote
    // the text as it was. For 12A it ends in "campo DB001001 valore '12A'", and for the empty text
    // in two apostrophes. Reaching ADD_FAILURE means that no error was raised, and an exception of
    // another type would fail the test too.
    for (const char *wrong : {"", "-", "12A", "1,2,3", ",", "+-1"}) {
        try {
            reload::fileAmount(QStringLiteral("DB001001"), QString::fromLatin1(wrong));
            ADD_FAILURE() << wrong << " read as an amount";
        } catch (const vb::VbError &e) {
            EXPECT_EQ(e.number(), 13) << wrong;
            EXPECT_EQ(e.description(), QStringLiteral("Tipo non corrispondente: campo DB001001 "
                                                      "valore '") +
                                           QString::fromLatin1(wrong) + QStringLiteral("'"));
        }
    }
}

const QString ALFA = QStringLiteral("01234567890     ");
const QString BETA = QStringLiteral("09876543210     ");

class StagedRows : public ::testing::Test
{
protected:
    void SetUp() override { office.openYearDatabase(); }

    static TelematicRecord cover(const QString &cfd, const QString &name)
    {
        TelematicRecord b(QLatin1Char('B'), cfd);
        b.put(139, 60, name);
        return b;
    }

    // Builds one payee with a single row of amounts, so a load stores one certification for each
    // record. The amount is right-justified to 16 characters.
    static TelematicRecord certification(const QString &cfd, int module, const QString &cfp,
                                         const QString &surname, const QString &amount)
    {
        TelematicRecord g(QLatin1Char('G'), cfd, module, cfp);
        g.slot(QStringLiteral("DA001001"), cfp)
            .slot(QStringLiteral("DA001002"), surname)
            .slot(QStringLiteral("DA001003"), QStringLiteral("MARIO"))
            .slot(QStringLiteral("DB001001"), amount.rightJustified(16));
        return g;
    }

    // Stages the records as a new intake and lists them from the table. The state, and any copy it
    // holds, ends with this function, so the loads that follow have only the list's stretches to
    // go by.
    QList<reload::ListedDeclaration> stageFile(const QList<TelematicRecord> &records)
    {
        const QString path = office.archive() + QStringLiteral("/MOD77007.001");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(txtest::telematicFile(records));
        // The QFile is still in scope when RICARICA opens the path, so it must be closed here for
        // its buffer to reach the disk.
        f.close();
        reload::IntakeState state = reload::beginLoad(DATABASE);
        reload::RICARICA(DATABASE, path, state, true);
        return reload::listDeclarations(DATABASE);
    }

    static void load(const reload::ListedDeclaration &declaration, const QString &codazi,
                     bool withRange = true)
    {
        reload::LoadContext context;
        context.CODAZICARICO = codazi;
        context.CFDCARICO = reload::lineFiscalCode(declaration.line);
        context.listLine = declaration.line;
        // Without this the context keeps its default range, which sets no bounds on the rows that
        // are read.
        if (withRange)
            context.rows = declaration.rows;
        reload::RICARICAMOD770(DATABASE, context);
    }

    // The payees and first-row amounts stored under a company, in payee order.
    static QStringList certificationsOf(const QString &codazi)
    {
        // Each text is payee, declarant and amount, such as "RSSMRA80A01H501U 01234567890 100".
        // Sorting makes the result independent of the order in which the table returns its rows,
        // and since the payee comes first it decides the order.
        QStringList found;
        for (const QVariantMap &r : txtest::rowsOf(DATABASE, QStringLiteral("QUADROLDIP1"),
                                                   QStringLiteral("CODAZI = ?"), {codazi}))
            found << r.value(QStringLiteral("CFP")).toString().trimmed() + QLatin1Char(' ') +
                         r.value(QStringLiteral("CFD")).toString().trimmed() + QLatin1Char(' ') +
                         QString::number(r.value(QStringLiteral("LDIP1_1")).toDouble());
        found.sort();
        return found;
    }

    txtest::TempArchive office;
};

TEST_F(StagedRows, EachDeclarationLoadsItsOwnRowsWhereverTheyLie)
{
    // Alfa's records stand on both sides of Beta's: its stretch holds Beta's rows too.
    const QList<reload::ListedDeclaration> listed = stageFile({
        cover(ALFA, QStringLiteral("ALFA SPA")),
        certification(ALFA, 1, QStringLiteral("RSSMRA80A01H501U"), QStringLiteral("ROSSI"),
                      QStringLiteral("100,00")),
        cover(BETA, QStringLiteral("BETA SRL")),
        certification(BETA, 1, QStringLiteral("VRDGPP70B02F205X"), QStringLiteral("VERDI"),
                      QStringLiteral("200,00")),
        certification(ALFA, 2, QStringLiteral("BNCLGU75C03L219Y"), QStringLiteral("BIANCHI"),
                      QStringLiteral("300,00")),
    });
    ASSERT_EQ(listed.size(), 2);
    const reload::ListedDeclaration &alfa = listed[0];
    const reload::ListedDeclaration &beta = listed[1];
    ASSERT_EQ(reload::lineFiscalCode(alfa.line), ALFA);
    ASSERT_EQ(reload::lineFiscalCode(beta.line), BETA);
    for (const reload::ListedDeclaration &d : listed) {
        ASSERT_FALSE(d.rows.isEmpty());
        // Counts the declarant's rows that lie outside its stretch. One such row would be missed
        // by a load that reads only the stretch.
        EXPECT_EQ(DATABASE
                      .scalar(QStringLiteral("SELECT count(*) FROM SUPPMAGNETICO WHERE CFD = ? "
                                             "AND rowid NOT BETWEEN ? AND ?"),
                              {reload::lineFiscalCode(d.line), d.rows.first, d.rows.last})
                      .toInt(),
                  0);
    }
    // Confirms that the layout is the one the test needs: Alfa's stretch begins before Beta's and
    // ends after it, so a load that took the stretch without checking the declarant would pick up
    // Beta's rows.
    EXPECT_LT(alfa.rows.first, beta.rows.first);
    EXPECT_GT(alfa.rows.last, beta.rows.last);

    // Beta goes first under 002. If Alfa's load then took in the foreign rows of its stretch,
    // Beta's payee would show up under 001, where exactly two certifications are expected.
    load(beta, QStringLiteral("002"));
    load(alfa, QStringLiteral("001"));
    EXPECT_EQ(certificationsOf(QStringLiteral("001")),
              QStringList({QStringLiteral("BNCLGU75C03L219Y 01234567890 300"),
                           QStringLiteral("RSSMRA80A01H501U 01234567890 100")}));
    EXPECT_EQ(certificationsOf(QStringLiteral("002")),
              QStringList({QStringLiteral("VRDGPP70B02F205X 09876543210 200")}));
    EXPECT_EQ(DATABASE
                  .scalar(QStringLiteral("SELECT FR_3 FROM FRONTESPIZIO WHERE CODAZI = ?"),
                          {QStringLiteral("001")})
                  .toString(),
              QStringLiteral("ALFA SPA"));
    EXPECT_EQ(DATABASE
                  .scalar(QStringLiteral("SELECT FR_3 FROM FRONTESPIZIO WHERE CODAZI = ?"),
                          {QStringLiteral("002")})
                  .toString(),
              QStringLiteral("BETA SRL"));
}

TEST_F(StagedRows, ALoadWithoutAStretchReadsTheWholeTable)
{
    // Alfa's second certification follows Beta's cover page, so a reading that stopped at the next
    // declarant would find only the first one.
    const QList<reload::ListedDeclaration> listed = stageFile({
        cover(ALFA, QStringLiteral("ALFA SPA")),
        certification(ALFA, 1, QStringLiteral("RSSMRA80A01H501U"), QStringLiteral("ROSSI"),
                      QStringLiteral("100,00")),
        cover(BETA, QStringLiteral("BETA SRL")),
        certification(ALFA, 2, QStringLiteral("BNCLGU75C03L219Y"), QStringLiteral("BIANCHI"),
                      QStringLiteral("300,00")),
    });
    ASSERT_EQ(listed.size(), 2);
    // The false leaves the stretch out. The result must be the same as with it, since the stretch
    // only narrows the search and the fiscal code picks the rows.
    load(listed[0], QStringLiteral("001"), false);
    EXPECT_EQ(certificationsOf(QStringLiteral("001")),
              QStringList({QStringLiteral("BNCLGU75C03L219Y 01234567890 300"),
                           QStringLiteral("RSSMRA80A01H501U 01234567890 100")}));
}

TEST_F(StagedRows, TheListGroupsDeclarantsWithoutRegardToCaseInCodeOrder)
{
    // File order: CCC, then aaa and AAA (one declarant), then BBB without a cover page, then CCC
    // again.
    const QString ccc = QStringLiteral("CCC             ");
    const QString aaaLower = QStringLiteral("aaa             ");
    const QString aaa = QStringLiteral("AAA             ");
    const QString bbb = QStringLiteral("BBB             ");
    // Writes directly to the staging table, past the intake, so that the spelling of the code and
    // the order of the rows are under the test's control. The number is the count of rows before
    // the insertion plus one, zero-filled to 20 digits. The rowid is returned for comparison with
    // the stretches below.
    const auto stage = [](const QString &campo, const QString &cfd) {
        DATABASE.execute(QStringLiteral("INSERT INTO SUPPMAGNETICO (CAMPO, CFD, SERVIZIO) VALUES "
                                        "(?, ?, (SELECT printf('%020d', count(*) + 1) FROM "
                                        "SUPPMAGNETICO))"),
                         {campo, cfd});
        return DATABASE.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    };
    const qint64 cccFirst = stage(cover(ccc, QStringLiteral("GAMMA SPA")).chars(), ccc);
    stage(QStringLiteral("EST001001"), ccc);
    const qint64 aaaFirst = stage(QStringLiteral("gDB001001        100,00"), aaaLower);
    stage(cover(aaa, QStringLiteral("ALFA SPA")).chars(), aaa);
    const qint64 aaaLast = stage(QStringLiteral("HAU001002ROSSI"), aaa);
    const qint64 bbbFirst = stage(QStringLiteral("FSX001001        1,00"), bbb);
    const qint64 bbbLast = stage(QStringLiteral("FSX001002        2,00"), bbb);
    const qint64 cccLast = stage(QStringLiteral("GDB001001        300,00"), ccc);

    const QList<reload::ListedDeclaration> listed = reload::listDeclarations(DATABASE);
    ASSERT_EQ(listed.size(), 3);
    const QString prefix = QStringLiteral("- Dic. da acquisire - ");
    // The two spellings make one declarant and the test does not fix which of them the line shows,
    // so the line is compared in capitals and without its prefix of 22 characters. The name takes
    // 30 places, here 8 for ALFA SPA and 22 blanks. The marks stand for records B, E, F, G and H
    // in that order: this declarant has a cover, a lower-case g row and an H row, so they read S N
    // N S S.
    EXPECT_EQ(listed[0].line.mid(22).toUpper(),
              (aaa + QStringLiteral(" ALFA SPA") + QString(22, QLatin1Char(' ')) +
               QStringLiteral("    S        N    N      S      S    ")));
    // Only F rows were staged for this declarant, so the third mark alone is S. The text about the
    // missing cover page takes the 30 places of the name.
    EXPECT_EQ(listed[1].line, prefix + bbb + QStringLiteral(" Frontespizio non trovato      ") +
                                  QStringLiteral("    N        N    S      N      N    "));
    EXPECT_EQ(listed[2].line, prefix + ccc + QStringLiteral(" GAMMA SPA") +
                                  QString(21, QLatin1Char(' ')) +
                                  QStringLiteral("    S        S    N      S      N    "));
    // The stretch starts at the lower-case row, which shows that both spellings count towards it.
    EXPECT_EQ(listed[0].rows.first, aaaFirst);
    EXPECT_EQ(listed[0].rows.last, aaaLast);
    EXPECT_EQ(listed[1].rows.first, bbbFirst);
    EXPECT_EQ(listed[1].rows.last, bbbLast);
    // Runs from the first row staged to the last and so encloses the other two declarants' rows.
    EXPECT_EQ(listed[2].rows.first, cccFirst);
    EXPECT_EQ(listed[2].rows.last, cccLast);
    EXPECT_EQ(reload::declarationLines(DATABASE),
              QStringList({listed[0].line, listed[1].line, listed[2].line}));
}

} // namespace

namespace {

// Rows whose numbers do not follow the table's own order are read in the order of their numbers,
// within a stretch or over the whole table; the type letter is read without regard to case.
TEST_F(StagedRows, RowsAreReadInTheOrderOfTheirNumbers)
{
    struct Row
    {
        qint64 rowid;
        const char *campo;
        const char *servizio;
    };
    // The first two rows carry their numbers the wrong way round: rowid 1 has number 2 and rowid 2
    // has number 1. Reading by rowid would give "second" before "first".
    static constexpr Row ROWS[] = {
        {1, "GDB001001       second", "00000000000000000002"},
        {2, "GDB001002       first", "00000000000000000001"},
        {3, "EST001001       only", "00000000000000000003"},
        {4, "gDB001003       third", "00000000000000000004"},
    };
    for (const Row &r : ROWS)
        DATABASE.execute(QStringLiteral("INSERT INTO SUPPMAGNETICO (rowid, CAMPO, CFD, CFP, SEQ, "
                                        "SERVIZIO) VALUES (?, ?, ?, ?, ?, ?)"),
                         {r.rowid, QString::fromLatin1(r.campo), ALFA,
                          QStringLiteral("RSSMRA80A01H501U"), QStringLiteral("0000000000000001"),
                          QString::fromLatin1(r.servizio)});
    // The default range and the stretch from 1 to 4 cover the same four rows, so both readings
    // must give the same result, including the order.
    for (const reload::StagedRange range : {reload::StagedRange{}, reload::StagedRange{1, 4}}) {
        const reload::StagedRows rows = reload::readStagedRows(DATABASE, ALFA, range);
        QStringList g;
        // The key and its padding take 16 characters, nine and seven, so mid(16) leaves just the
        // word that tells the rows apart.
        for (const reload::StagedSlot &slot : rows.byType.value(QLatin1Char('G')))
            g << slot.campo.mid(16) + QLatin1Char(' ') + slot.cfp + QLatin1Char(' ') + slot.seq;
        EXPECT_EQ(g, QStringList({QStringLiteral("first RSSMRA80A01H501U 0000000000000001"),
                                  QStringLiteral("second RSSMRA80A01H501U 0000000000000001"),
                                  QStringLiteral("third RSSMRA80A01H501U 0000000000000001")}))
            << range.first;
        ASSERT_EQ(rows.byType.value(QLatin1Char('E')).size(), 1);
        EXPECT_TRUE(rows.byType.value(QLatin1Char('E')).first().cfp.size() == 16);
        // The row staged with a small g must be filed under the capital letter. A key of its own
        // would hide it from a loader that asks for 'G'.
        EXPECT_FALSE(rows.byType.contains(QLatin1Char('g')));
    }
}

} // namespace

namespace {

// The loaders' statements serve one declaration after another, and a database opened again gets
// statements of its own.
TEST_F(StagedRows, StatementsKeptFromLoadToLoadServeOnlyTheirDatabase)
{
    const QList<reload::ListedDeclaration> listed = stageFile({
        cover(ALFA, QStringLiteral("ALFA SPA")),
        certification(ALFA, 1, QStringLiteral("RSSMRA80A01H501U"), QStringLiteral("ROSSI"),
                      QStringLiteral("100,00")),
        cover(BETA, QStringLiteral("BETA SRL")),
        certification(BETA, 1, QStringLiteral("VRDGPP70B02F205X"), QStringLiteral("VERDI"),
                      QStringLiteral("200,00")),
    });
    ASSERT_EQ(listed.size(), 2);
    // Passes the caller's statements into the context and takes back what the context holds after
    // the load, so the pointer can be filled by the first call and replaced by a later one.
    const auto loadWith = [](const reload::ListedDeclaration &declaration, const QString &codazi,
                             std::shared_ptr<reload::LoadStatements> &statements) {
        reload::LoadContext context;
        context.CODAZICARICO = codazi;
        context.CFDCARICO = reload::lineFiscalCode(declaration.line);
        context.listLine = declaration.line;
        context.rows = declaration.rows;
        context.statements = statements;
        reload::RICARICAMOD770(DATABASE, context);
        statements = context.statements;
    };
    // Empty at first, so the first load has to make the statements itself and leave them in its
    // context.
    std::shared_ptr<reload::LoadStatements> statements;
    loadWith(listed[0], QStringLiteral("001"), statements);
    ASSERT_TRUE(statements);
    const reload::LoadStatements *first = statements.get();
    loadWith(listed[1], QStringLiteral("002"), statements);
    // The second load must use the very same object, which shows that the statements were kept and
    // not prepared anew.
    EXPECT_EQ(statements.get(), first);

    // Remembered before the connection is closed. From then on the pointer is only compared and
    // not followed.
    const sqlite3 *closed = statements->connection;
    DATABASE.close();
    DATABASE = db::Database::open(office.yearDatabase());
    // The statements still belong to the closed connection when they are handed to this load. It
    // must notice that and prepare new ones on the connection now open.
    loadWith(listed[1], QStringLiteral("003"), statements);
    EXPECT_NE(statements->connection, closed);
    EXPECT_EQ(statements->connection, DATABASE.handle());
    statements.reset();

    EXPECT_EQ(certificationsOf(QStringLiteral("001")),
              QStringList({QStringLiteral("RSSMRA80A01H501U 01234567890 100")}));
    EXPECT_EQ(certificationsOf(QStringLiteral("002")),
              QStringList({QStringLiteral("VRDGPP70B02F205X 09876543210 200")}));
    // Beta was loaded a second time under another company, through the new statements. Its
    // certification under 002, loaded before the database was closed, must still be there beside
    // this one.
    EXPECT_EQ(certificationsOf(QStringLiteral("003")),
              QStringList({QStringLiteral("VRDGPP70B02F205X 09876543210 200")}));
}

} // namespace
