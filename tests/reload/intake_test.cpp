// The intake of a telematic file into the staging table: the rows of each record, the payee and
// certification counters, the placeholders of payees without a code, continued texts, several
// diskettes of one load, and the files refused whole before anything is staged.

#include "intake.h"

#include "shared_state.h"
#include "tests/support/telematic_builder.h"
#include "tests/support/temp_archive.h"

#include <QFile>
#include <gtest/gtest.h>

using txtest::TelematicRecord;

namespace {

const QString CFD = QStringLiteral("01234567890     ");
const QString CFP = QStringLiteral("RSSMRA80A01H501U");
const QString AGENT = QStringLiteral("09876543210     ");

struct Staged
{
    QString campo, cfd, cfs, cfp, seq, servizio;
};

class Intake : public ::testing::Test
{
protected:
    void SetUp() override { office.openYearDatabase(); }

    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("MOD77007.001"))
    {
        const QString path = office.archive() + QStringLiteral("/") + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    void load(const QList<TelematicRecord> &records)
    {
        state = reload::beginLoad(DATABASE);
        reload::RICARICA(DATABASE, write(txtest::telematicFile(records)), state, true);
    }

    static QList<Staged> staged()
    {
        QList<Staged> rows;
        db::Recordset rs =
            DATABASE.openQuery(QStringLiteral("SELECT * FROM SUPPMAGNETICO ORDER BY SERVIZIO"));
        for (; !rs.eof(); rs.moveNext())
            rows.append({rs.text(QStringLiteral("CAMPO")), rs.text(QStringLiteral("CFD")),
                         rs.text(QStringLiteral("CFS")), rs.text(QStringLiteral("CFP")),
                         rs.text(QStringLiteral("SEQ")), rs.text(QStringLiteral("SERVIZIO"))});
        rs.close();
        return rows;
    }

    // The certification counter of every staged row, as numbers.
    static QList<int> seqs()
    {
        QList<int> out;
        for (const Staged &s : staged())
            out << s.seq.toInt();
        return out;
    }

    txtest::TempArchive office;
    reload::IntakeState state;
};

TEST_F(Intake, RecordBIsOneRowAndSlotsOneRowEach)
{
    TelematicRecord b(QLatin1Char('B'), CFD);
    b.put(95, 24, QStringLiteral("ROSSI"));
    TelematicRecord e(QLatin1Char('E'), CFD);
    e.slot(QStringLiteral("ST001001"), QStringLiteral("122006"))
        .slot(QStringLiteral("ST001002"), QStringLiteral("10,50"));
    load({b, e});
    const QList<Staged> rows = staged();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].campo, b.chars());
    EXPECT_EQ(rows[0].cfd, CFD);
    EXPECT_EQ(rows[0].servizio, QStringLiteral("00000000000000000001"));
    EXPECT_EQ(rows[1].campo, QStringLiteral("EST001001122006          "));
    EXPECT_EQ(rows[2].servizio, QStringLiteral("00000000000000000003"));
    EXPECT_TRUE(rows[1].cfs.isEmpty() && rows[1].seq.isEmpty()) << "not written for E";
    EXPECT_EQ(state.SWRECORDLETTI, 1);
}

// The counter of employee certifications by the rows of their slots.
TEST_F(Intake, EmployeeCertificationCounterFollowsTheRows)
{
    struct Case
    {
        const char *name;
        QList<const char *> codes; // slots after the payee code
        QList<int> expected;
    };
    const Case cases[] = {
        {"row 1 of each quadro starts at one", {"DA001002", "DB001001", "DC001005"}, {1, 1, 1}},
        {"one step per row", {"DB001001", "DB002001", "DB003001"}, {1, 2, 3}},
        {"a jump moves one step, then catches up", {"DB001001", "DB003001", "DB003002"}, {1, 2, 3}},
        {"INPDAP rows numbered by certification", {"DB001001", "DC002026", "DC002027"}, {1, 2, 2}},
        {"a row equal to the counter leaves it", {"DB001001", "DB002001", "DC002030"}, {1, 2, 2}},
    };
    for (const Case &c : cases) {
        TelematicRecord g(QLatin1Char('G'), CFD, 1, CFP);
        g.slot(QStringLiteral("DA001001"), CFP);
        for (const char *code : c.codes)
            g.slot(QString::fromLatin1(code), QStringLiteral("1"));
        load({g});
        EXPECT_EQ(seqs(), c.expected) << c.name;
    }
}

TEST_F(Intake, AgentRowsTakeTheLastRowAndSelfEmploymentCountsRowChanges)
{
    TelematicRecord g(QLatin1Char('G'), CFD, 1, CFP);
    g.slot(QStringLiteral("DA000000"), AGENT)
        .slot(QStringLiteral("DB003001"), QStringLiteral("1"))
        .slot(QStringLiteral("DA000000"), AGENT);
    TelematicRecord h(QLatin1Char('H'), CFD, 2, CFP);
    h.slot(QStringLiteral("AU001001"), CFP)
        .slot(QStringLiteral("AU001004"), QStringLiteral("1"))
        .slot(QStringLiteral("AU001005"), QStringLiteral("1"))
        .slot(QStringLiteral("AU002004"), QStringLiteral("1"));
    load({g, h});
    const QList<Staged> rows = staged();
    ASSERT_EQ(rows.size(), 6);
    // Right after the change of type no row has been read yet: 0; then the row of DB003.
    EXPECT_EQ(rows[0].seq, QStringLiteral("0000000000000000"));
    EXPECT_EQ(rows[0].cfs, AGENT);
    EXPECT_EQ(rows[1].seq.toInt(), 1);
    EXPECT_EQ(rows[2].seq, QStringLiteral("0000000000000003"));
    // H: the payee code sets 1, the first row raises it to 2, the next row to 3.
    EXPECT_EQ(rows[3].seq.toInt(), 2);
    EXPECT_EQ(rows[4].seq.toInt(), 2);
    EXPECT_EQ(rows[5].seq.toInt(), 3);
    EXPECT_EQ(rows[3].cfs, CFD) << "the declarant is its own agent until an agent slot";
    EXPECT_EQ(rows[3].cfp, CFP);
}

TEST_F(Intake, PayeesWithoutCodeGetPlaceholdersAfterTheHighestInUse)
{
    struct Case
    {
        const char *name;
        QStringList inRegistry;
        QList<int> modules; // one record H without payee code per module number
        QStringList expected;
    };
    const Case cases[] = {
        {"none in use", {}, {1, 2}, {"*STRANIERO000001", "*STRANIERO000002"}},
        {"after the highest", {"*STRANIERO000041", "*STRANIERO000007"}, {1}, {"*STRANIERO000042"}},
        {"a module split over two records is one payee",
         {},
         {3, 3, 4},
         {"*STRANIERO000001", "*STRANIERO000001", "*STRANIERO000002"}},
    };
    for (const Case &c : cases) {
        DATABASE.execute(QStringLiteral("DELETE FROM PERCPARCELLE"));
        for (const QString &code : c.inRegistry)
            DATABASE.execute(QStringLiteral("INSERT INTO PERCPARCELLE (CFP) VALUES (?)"), {code});
        QList<TelematicRecord> records;
        for (int module : c.modules) {
            TelematicRecord h(QLatin1Char('H'), CFD, module);
            h.slot(QStringLiteral("AU001004"), QStringLiteral("1"));
            records << h;
        }
        load(records);
        QStringList payees;
        for (const Staged &s : staged())
            payees << s.cfp;
        EXPECT_EQ(payees, c.expected) << c.name;
    }
}

TEST_F(Intake, ContinuedTextsJoinAsTheyStandAndLoseOnlyTheirEnd)
{
    struct Case
    {
        const char *name;
        QStringList chunks; // the first value, then the continuations without "+"
        QString expected;
    };
    const Case cases[] = {
        {"a name over two slots", {"STUDIO ASSOCIATO", " BIANCHI"}, "STUDIO ASSOCIATO BIANCHI"},
        {"blank at 16 kept", {"ABCDEFGHIJKLMNO ", "PQRSTUVWXYZ"}, "ABCDEFGHIJKLMNO PQRSTUVWXYZ"},
        {"blank at 17 kept", {"ABCDEFGHIJKLMNOP", " QRSTUVWXYZ"}, "ABCDEFGHIJKLMNOP QRSTUVWXYZ"},
        {"blank at 31 kept",
         {"ABCDEFGHIJKLMNOP", "QRSTUVWXYZ1234 ", "FINE"},
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234 FINE"},
    };
    for (const Case &c : cases) {
        TelematicRecord h(QLatin1Char('H'), CFD, 1, CFP);
        h.slot(QStringLiteral("AU001002"), c.chunks.first());
        for (const QString &chunk : c.chunks.mid(1))
            h.slot(QStringLiteral("AU001002"), QStringLiteral("+") + chunk);
        h.slot(QStringLiteral("AU001003"), QStringLiteral("X"));
        load({h});
        const QList<Staged> rows = staged();
        ASSERT_EQ(rows.size(), 2) << c.name;
        EXPECT_EQ(rows[0].campo, QStringLiteral("HAU001002") + c.expected) << c.name;
    }
}

TEST_F(Intake, ContinuationAcrossARecordAndLowerCaseTypes)
{
    // A text whose continuation opens the next record of the same module.
    TelematicRecord first(QLatin1Char('g'), CFD, 1, CFP);
    first.slot(QStringLiteral("DA001001"), CFP);
    first.slot(QStringLiteral("DA001002"), QStringLiteral("VIA DEI MILLE LU"));
    for (int i = 0; i < 73; ++i)
        first.slot(QStringLiteral("DA001002"), QStringLiteral("+ABCDEFGHIJKLMNO"));
    TelematicRecord second(QLatin1Char('g'), CFD, 1, CFP);
    second.slot(QStringLiteral("DA001002"), QStringLiteral("+ STRADA"));
    // Records E and F continue a value as G and H do, within a record and into the next record
    // of the same module.
    TelematicRecord e(QLatin1Char('E'), CFD);
    e.slot(QStringLiteral("ST002008"), QStringLiteral("NOTE LUNGHE DI P"))
        .slot(QStringLiteral("ST002008"), QStringLiteral("+IU RIGHE"));
    TelematicRecord f1(QLatin1Char('F'), CFD), f2(QLatin1Char('F'), CFD);
    for (int i = 0; i < 74; ++i)
        f1.slot(QStringLiteral("SX005001"), QStringLiteral("1"));
    f1.slot(QStringLiteral("SX005002"), QStringLiteral("0000000000001234"));
    f2.slot(QStringLiteral("SX005002"), QStringLiteral("+,56"));
    load({first, second, e, f1, f2});
    const QList<Staged> rows = staged();
    ASSERT_EQ(rows.size(), 77);
    EXPECT_TRUE(
        rows[0].campo.startsWith(QStringLiteral("gDA001002VIA DEI MILLE LUABCDEFGHIJKLMNOABC")))
        << "a lower-case g is read as G and keeps its letter";
    EXPECT_TRUE(rows[0].campo.endsWith(QStringLiteral("JKLMNO STRADA")));
    EXPECT_EQ(rows[1].campo, QStringLiteral("EST002008NOTE LUNGHE DI PIU RIGHE"));
    EXPECT_EQ(rows[76].campo, QStringLiteral("FSX0050020000000000001234,56"));
}

// A value beginning "+" continues only the slot of its own code right before it: anywhere else it
// is a value of its own, as a note "+RAVV." is.
TEST_F(Intake, APlusValueNotAfterItsOwnCodeIsAValue)
{
    TelematicRecord leading(QLatin1Char('H'), CFD, 1, CFP);
    leading.slot(QStringLiteral("AU001004"), QStringLiteral("+CONTINUA"));
    TelematicRecord otherCode(QLatin1Char('H'), CFD, 2, CFP);
    otherCode.slot(QStringLiteral("AU001004"), QStringLiteral("A"))
        .slot(QStringLiteral("AU001005"), QStringLiteral("+BCDEFGHIJKLMNOP"))
        .slot(QStringLiteral("AU001005"), QStringLiteral("+QR"));
    TelematicRecord g(QLatin1Char('G'), CFD, 1, CFP);
    g.slot(QStringLiteral("DA001001"), CFP)
        .slot(QStringLiteral("DA001002"), QStringLiteral("ROSSI"))
        .slot(QStringLiteral("DA001003"), QStringLiteral("+MARIO"));
    TelematicRecord e(QLatin1Char('E'), CFD);
    e.slot(QStringLiteral("ST001001"), QStringLiteral("122006"))
        .slot(QStringLiteral("ST001008"), QStringLiteral("+RAVV."));
    load({leading, otherCode, g, e});
    QStringList campi;
    QList<int> counters;
    for (const Staged &row : staged()) {
        campi << row.campo.trimmed();
        counters << row.seq.toInt();
    }
    EXPECT_EQ(campi, QStringList({"HAU001004+CONTINUA", "HAU001004A", "HAU001005+BCDEFGHIJKLMNOPQR",
                                  "GDA001002ROSSI", "GDA001003+MARIO", "EST001001122006",
                                  "EST001008+RAVV."}));
    // Each is counted as the value it is: the payee's row, then one certification.
    EXPECT_EQ(counters.mid(3, 2), QList<int>({1, 1}));
}

// Rows are written a batch at a time: however many a file holds, each keeps its text, its keys and
// its number, in file order, a text continued across the end of a batch included.
TEST_F(Intake, ManyRowsKeepTheirTextsKeysAndOrder)
{
    const auto code = [](int column) {
        return QStringLiteral("DB001") + QStringLiteral("%1").arg(column, 3, 10, QLatin1Char('0'));
    };
    TelematicRecord g(QLatin1Char('G'), CFD, 1, CFP);
    g.slot(QStringLiteral("DA001001"), CFP);
    QStringList expected;
    for (int k = 1; k <= 74; ++k) {
        if (k == 33 || k == 34) {
            // The 32nd row goes on in the next two slots.
            g.slot(code(32), QStringLiteral("+PART%1").arg(k));
            expected.last() += QStringLiteral("PART%1").arg(k).leftJustified(15);
            continue;
        }
        g.slot(code(k), QStringLiteral("VALUE %1").arg(k));
        expected << QStringLiteral("G") + code(k) +
                        QStringLiteral("VALUE %1").arg(k).leftJustified(16);
    }
    expected[31] = expected[31].trimmed();
    TelematicRecord e(QLatin1Char('E'), CFD);
    for (int row = 1; row <= 40; ++row) {
        const QString st = QStringLiteral("ST") +
                           QStringLiteral("%1").arg(row, 3, 10, QLatin1Char('0')) +
                           QStringLiteral("001");
        e.slot(st, QString::number(row));
        expected << QStringLiteral("E") + st + QString::number(row).leftJustified(16);
    }
    load({g, e});

    QList<Staged> inFileOrder;
    db::Recordset rs =
        DATABASE.openQuery(QStringLiteral("SELECT * FROM SUPPMAGNETICO ORDER BY rowid"));
    for (; !rs.eof(); rs.moveNext())
        inFileOrder.append({rs.text(QStringLiteral("CAMPO")), rs.text(QStringLiteral("CFD")),
                            rs.text(QStringLiteral("CFS")), rs.text(QStringLiteral("CFP")),
                            rs.text(QStringLiteral("SEQ")), rs.text(QStringLiteral("SERVIZIO"))});
    rs.close();
    ASSERT_EQ(inFileOrder.size(), expected.size());
    for (qsizetype i = 0; i < inFileOrder.size(); ++i) {
        const Staged &row = inFileOrder[i];
        EXPECT_EQ(row.campo, expected[i]) << i;
        EXPECT_EQ(row.servizio, QStringLiteral("%1").arg(i + 1, 20, 10, QLatin1Char('0'))) << i;
        EXPECT_EQ(row.cfd, CFD) << i;
        if (i < 72) {
            EXPECT_EQ(row.cfs, CFD) << i;
            EXPECT_EQ(row.cfp, CFP) << i;
            EXPECT_EQ(row.seq, QStringLiteral("0000000000000001")) << i;
        } else {
            EXPECT_TRUE(row.cfs.isNull() && row.cfp.isNull() && row.seq.isNull()) << i;
        }
    }
}

TEST_F(Intake, DiskettesOfOneLoadRunOn)
{
    state = reload::beginLoad(DATABASE);
    TelematicRecord h1(QLatin1Char('H'), CFD, 1);
    h1.slot(QStringLiteral("AU001004"), QStringLiteral("1"));
    TelematicRecord h2(QLatin1Char('H'), CFD, 2);
    h2.slot(QStringLiteral("AU001004"), QStringLiteral("2"));
    reload::RICARICA(DATABASE, write(txtest::telematicFile({h1})), state, true);
    reload::RICARICA(DATABASE, write(txtest::telematicFile({h2})), state, false);
    const QList<Staged> rows = staged();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].servizio.toInt(), 2);
    EXPECT_EQ(rows[0].cfp, QStringLiteral("*STRANIERO000001"));
    EXPECT_EQ(rows[1].cfp, QStringLiteral("*STRANIERO000002"));
}

// The writer cuts a file between diskettes wherever a diskette is full: within a module, under
// an agent, between two pieces of a text. The diskettes of one load, staged together, give the
// rows that the same records give in one file.
TEST_F(Intake, DiskettesOfOneFileRunOnAsOneFile)
{
    const auto full = [](TelematicRecord &r, const QString &quadro, int from) {
        for (int k = from; k < 75; ++k)
            r.slot(quadro + QStringLiteral("001%1").arg(k + 20, 3, 10, QLatin1Char('0')),
                   QStringLiteral("1"));
    };
    // A module of a payee under an agent, its town cut after its first piece.
    TelematicRecord g1(QLatin1Char('G'), CFD, 1, CFP), g2(QLatin1Char('G'), CFD, 1, CFP);
    g1.slot(QStringLiteral("DA000000"), AGENT).slot(QStringLiteral("DA001001"), CFP);
    full(g1, QStringLiteral("DB"), 3);
    g1.slot(QStringLiteral("DA001011"), QStringLiteral("SAN GIOVANNI IN "));
    g2.slot(QStringLiteral("DA001011"), QStringLiteral("+PERSICETO"))
        .slot(QStringLiteral("DB002001"), QStringLiteral("2"));
    // A payee without a code whose module goes on after the cut, in its first certification.
    TelematicRecord h1(QLatin1Char('H'), CFD, 1), h2(QLatin1Char('H'), CFD, 1);
    h1.slot(QStringLiteral("AU001002"), QStringLiteral("SMITH"));
    full(h1, QStringLiteral("AU"), 2);
    h1.slot(QStringLiteral("AU001008"), QStringLiteral("SAN GIOVANNI IN "));
    h2.slot(QStringLiteral("AU001008"), QStringLiteral("+PERSICETO"))
        .slot(QStringLiteral("AU001021"), QStringLiteral("10"));

    const auto stagedFrom = [&](const QList<QByteArray> &files) {
        state = reload::beginLoad(DATABASE);
        reload::stageFiles(DATABASE, files, state, true);
        QStringList out;
        for (const Staged &r : staged())
            out << QStringList{r.campo, r.cfd, r.cfs, r.cfp, r.seq, r.servizio}.join(u'|');
        return out;
    };
    const QStringList one = stagedFrom({txtest::telematicFile({g1, g2, h1, h2})});
    ASSERT_TRUE(one.filter(QStringLiteral("GDA001011SAN GIOVANNI IN PERSICETO|")).size() == 1 &&
                one.filter(QStringLiteral("HAU001008SAN GIOVANNI IN PERSICETO|")).size() == 1)
        << one.join(u'\n').toStdString();
    struct Case
    {
        const char *name;
        QList<QList<TelematicRecord>> diskettes;
    };
    const Case cases[] = {
        {"a text and a module cut in record G", {{g1}, {g2, h1, h2}}},
        {"a text and a module cut in record H", {{g1, g2, h1}, {h2}}},
        {"three diskettes", {{g1}, {g2, h1}, {h2}}},
    };
    for (const Case &c : cases) {
        QList<QByteArray> files;
        for (const QList<TelematicRecord> &records : c.diskettes)
            files << txtest::telematicFile(records);
        EXPECT_EQ(stagedFrom(files), one) << c.name;
    }
}

// A diskette of another run given as the next one: its first record opens with what would go on
// with the text the diskette before ends with, but the record is another declarant's, another
// module's or another payee's. The load is refused before anything changes, naming the diskette
// and the record. In one file, such a slot is a value of its own.
TEST_F(Intake, ADisketteThatDoesNotGoOnWithTheTextBeforeIsRefused)
{
    const QString other = QStringLiteral("09999999999     ");
    const QString otherPayee = QStringLiteral("BNCLGU75B02F205X");
    TelematicRecord h(QLatin1Char('H'), CFD, 1, CFP);
    h.slot(QStringLiteral("AU001002"), QStringLiteral("ROSSI"))
        .slot(QStringLiteral("AU001008"), QStringLiteral("SAN GIOVANNI IN "));
    TelematicRecord e(QLatin1Char('E'), CFD, 1);
    e.slot(QStringLiteral("ST002001"), QStringLiteral("012007"))
        .slot(QStringLiteral("ST002008"), QStringLiteral("RAVVEDIMENTO OPE"));
    const auto opening = [](QChar type, const QString &cfd, int module, const QString &cfp,
                            const QString &code) {
        TelematicRecord r(type, cfd, module, cfp);
        r.slot(code, QStringLiteral("+PERSICETO"));
        return r;
    };
    struct Case
    {
        const char *name;
        TelematicRecord last, first;
    };
    const Case cases[] = {
        {"another declarant", h, opening(u'H', other, 1, CFP, QStringLiteral("AU001008"))},
        {"another module", h, opening(u'H', CFD, 2, CFP, QStringLiteral("AU001008"))},
        {"another payee", h, opening(u'H', CFD, 1, otherPayee, QStringLiteral("AU001008"))},
        {"record E of another declarant", e,
         opening(u'E', other, 1, QString(), QStringLiteral("ST002008"))},
        {"record E of another module", e,
         opening(u'E', CFD, 2, QString(), QStringLiteral("ST002008"))},
    };
    TelematicRecord kept(QLatin1Char('H'), CFD, 1, CFP);
    kept.slot(QStringLiteral("AU001004"), QStringLiteral("1"));
    load({kept});
    const QList<Staged> before = staged();
    for (const Case &c : cases) {
        reload::IntakeState next = reload::beginLoad(DATABASE);
        const QString code = c.first.chars().mid(89, 8);
        try {
            reload::stageFiles(DATABASE,
                               {txtest::telematicFile({c.last}), txtest::telematicFile({c.first})},
                               next, true);
            ADD_FAILURE() << c.name << ": staged";
        } catch (const reload::FramingError &error) {
            EXPECT_EQ(error.diskette, 2) << c.name;
            EXPECT_EQ(error.record, 2) << c.name;
            EXPECT_TRUE(error.reason.contains(QStringLiteral("('") + code + QStringLiteral("')")))
                << c.name << ": " << error.reason.toStdString();
            const QString message = reload::framingMessage(QStringLiteral("MOD77007.001"), error);
            EXPECT_TRUE(message.startsWith(QStringLiteral("Il file MOD77007.001 (floppy n. 2) ")))
                << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("Record n. 2: il campo n. 1 ('") + code))
                << message.toStdString();
            EXPECT_TRUE(message.endsWith(reload::nothingLoaded(1))) << message.toStdString();
        }
        const QList<Staged> after = staged();
        ASSERT_EQ(after.size(), before.size()) << c.name;
        EXPECT_EQ(after[0].campo, before[0].campo) << c.name;
        EXPECT_EQ(next.SWRECORDLETTI, 0) << c.name;

        // The same records in one file: the slot is a value of its own.
        reload::stageFiles(DATABASE, {txtest::telematicFile({c.last, c.first})}, next, true);
        EXPECT_EQ(staged().last().campo.trimmed(),
                  c.first.chars().mid(0, 1) + code + QStringLiteral("+PERSICETO"))
            << c.name;
        load({kept});
    }
    // A diskette that opens with a value beginning "+" of another code is read on.
    reload::IntakeState next = reload::beginLoad(DATABASE);
    reload::stageFiles(
        DATABASE,
        {txtest::telematicFile({h}),
         txtest::telematicFile({opening(u'H', other, 1, CFP, QStringLiteral("AU001009"))})},
        next, true);
    EXPECT_EQ(staged().last().campo.trimmed(), QStringLiteral("HAU001009+PERSICETO"));
}

TEST_F(Intake, AFileWithoutRecordsStagesNothing)
{
    state = reload::beginLoad(DATABASE);
    reload::RICARICA(DATABASE, write(txtest::telematicFile({})), state, true);
    EXPECT_TRUE(staged().isEmpty());
    EXPECT_EQ(state.SWRECORDLETTI, 0);
}

// Damaged files are refused whole: the staging of the earlier file stays as it was.
TEST_F(Intake, DamagedFilesAreRefusedBeforeAnythingChanges)
{
    TelematicRecord h(QLatin1Char('H'), CFD, 1, CFP);
    h.slot(QStringLiteral("AU001004"), QStringLiteral("1"));
    load({TelematicRecord(QLatin1Char('B'), CFD), h});
    const QList<Staged> before = staged();
    ASSERT_EQ(before.size(), 2);

    const QByteArray good = txtest::telematicFile({TelematicRecord(QLatin1Char('B'), CFD), h});
    QByteArray missingByte = good;
    missingByte.remove(1900 + 700, 1);
    QByteArray unknownType = good;
    unknownType[1900] = 'X';
    TelematicRecord badCode(QLatin1Char('H'), CFD, 1, CFP);
    badCode.slot(QStringLiteral("AU001XY4"), QStringLiteral("1"));
    TelematicRecord damagedG(QLatin1Char('G'), CFD, 1, CFP);
    damagedG.slot(QStringLiteral("DA001001"), CFP)
        .slot(QStringLiteral("DB00"), QStringLiteral("1"));

    // A byte that no field may hold, at a place of the file.
    const auto withByte = [&good](qsizetype at, char byte) {
        QByteArray bytes = good;
        bytes[at] = byte;
        return bytes;
    };
    TelematicRecord named(QLatin1Char('H'), CFD, 1, CFP);
    named.slot(QStringLiteral("AU001002"), QStringLiteral("ROSSI\rMARIO"));
    // Record Z tells the records the writer wrote: one lost, the body twice, a record G whose
    // type was damaged.
    const QByteArray dropped = good.left(2 * 1900) + good.mid(3 * 1900);
    const QByteArray twice = good.left(3 * 1900) + good.mid(1900, 2 * 1900) + good.mid(3 * 1900);
    TelematicRecord g1(QLatin1Char('G'), CFD, 1, CFP), g2(QLatin1Char('G'), CFD, 2, CFP);
    g1.slot(QStringLiteral("DA001001"), CFP).slot(QStringLiteral("DB001001"), QStringLiteral("1"));
    g2.slot(QStringLiteral("DB002001"), QStringLiteral("2"));
    const auto damagedType = [&](char type) {
        QByteArray bytes = txtest::telematicFile({g1, g2});
        bytes[2 * 1900] = type;
        return bytes;
    };
    // A filled slot after a blank one, in each type of record that carries slots: the slots up
    // to the blank one would be staged and the rest lost.
    const auto withGap = [](QChar type, int blank, int last) {
        TelematicRecord r(type, CFD, 1, type == u'G' || type == u'H' ? CFP : QString());
        const QString quadro = type == u'E'   ? QStringLiteral("ST")
                               : type == u'F' ? QStringLiteral("SX")
                               : type == u'G' ? QStringLiteral("DB")
                                              : QStringLiteral("AU");
        for (int k = 1; k <= last; ++k)
            r.slot(k == blank ? QString()
                              : quadro + QStringLiteral("001%1").arg(k, 3, 10, QLatin1Char('0')),
                   k == blank ? QString() : QStringLiteral("1"));
        return txtest::telematicFile({r});
    };
    QByteArray blankCount = good;
    blankCount.replace(3 * 1900 + 24, 9, QByteArray(9, ' '));

    struct Case
    {
        const char *name;
        QByteArray bytes;
        int record;
        const char *reason;
    };
    const Case cases[] = {
        // Not one whole record, or something after record Z: the file as a whole (record 0), or
        // the record Z it follows.
        {"empty", QByteArray(), 0, "il file e' vuoto"},
        {"shorter than a record", good.left(1899), 0,
         "il file e' di 1899 byte, meno di un record (1900 byte)"},
        {"half a record after record Z", good + good.left(950), 4,
         "dopo il record Z il file contiene ancora 950 byte, non soltanto caratteri di fine "
         "riga"},
        {"cut mid-record", good.left(good.size() - 950), 4,
         "il file e' interrotto: del record sono presenti solo 950 byte dei 1900"},
        {"a byte missing", missingByte, 2, "il record non termina con CR LF"},
        {"unknown type", unknownType, 2, "tipo record 'X' non previsto"},
        {"no record A", good.mid(1900), 1, "il primo record non e' di tipo A"},
        {"malformed code", txtest::telematicFile({badCode}), 2,
         "il campo n. 1 ('AU001XY4') ha un codice non valido"},
        {"damaged G slot", txtest::telematicFile({damagedG}), 2,
         "il campo n. 2 ('DB00    ') ha un codice non valido"},
        {"CR in a value", txtest::telematicFile({named}), 2,
         "carattere non ammesso (codice 0D) nel campo 'AU001002'"},
        {"end of file in a name of record B", withByte(1900 + 94, 0x1A), 2,
         "carattere non ammesso (codice 1A) alla posizione 95"},
        {"LF in the declarant", withByte(2 * 1900 + 5, '\n'), 3,
         "carattere non ammesso (codice 0A) alla posizione 6"},
        {"NUL in the payee", withByte(2 * 1900 + 32, '\0'), 3,
         "carattere non ammesso (codice 00) alla posizione 33"},
        {"undefined byte 81", withByte(2 * 1900 + 98, char(0x81)), 3,
         "carattere non ammesso (codice 81) nel campo 'AU001004'"},
        {"undefined byte 9D", withByte(2 * 1900 + 112, char(0x9D)), 3,
         "carattere non ammesso (codice 9D) nel campo 'AU001004'"},
        {"a record dropped", dropped, 3,
         "il record Z riporta 1 record di tipo H, il file ne "
         "contiene 0"},
        {"the body twice", twice, 6,
         "il record Z riporta 1 record di tipo B, il file ne "
         "contiene 2"},
        {"G damaged to A", damagedType('A'), 3,
         "un record di tipo A dopo il primo record: il record A apre il file"},
        {"G damaged to B", damagedType('B'), 4,
         "il record Z riporta 0 record di tipo B, il file "
         "ne contiene 1"},
        {"G damaged to Z", damagedType('Z'), 4,
         "un record di tipo Z dopo il record Z (record n. 3), che chiude il file"},
        {"E: a slot after a blank one", withGap(u'E', 2, 3), 2,
         "il campo n. 3 ('ST001003') segue il campo n. 2, vuoto"},
        {"F: the first slot blank", withGap(u'F', 1, 2), 2,
         "il campo n. 2 ('SX001002') segue il campo n. 1, vuoto"},
        {"G: a blank slot in the middle", withGap(u'G', 30, 60), 2,
         "il campo n. 31 ('DB001031') segue il campo n. 30, vuoto"},
        {"H: the last slot after a blank one", withGap(u'H', 74, 75), 2,
         "il campo n. 75 ('AU001075') segue il campo n. 74, vuoto"},
        {"a count not a number", blankCount, 4,
         "il numero dei record di tipo E non e' valido ('         ')"},
    };
    for (const Case &c : cases) {
        reload::IntakeState fresh = reload::beginLoad(DATABASE);
        try {
            reload::RICARICA(DATABASE, write(c.bytes, QStringLiteral("ROTTO.001")), fresh, true);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const reload::FramingError &e) {
            EXPECT_EQ(e.record, c.record) << c.name;
            EXPECT_EQ(e.reason, QString::fromLatin1(c.reason)) << c.name;
        }
        const QList<Staged> after = staged();
        ASSERT_EQ(after.size(), before.size()) << c.name;
        EXPECT_EQ(after[1].campo, before[1].campo) << c.name;
        EXPECT_EQ(fresh.SWRECORDLETTI, 0) << c.name;
    }
}

// A file ends with its first record Z: the line ends and end-of-file bytes a copy through another
// system adds after it are passed over, in any number; anything else after it, and a record A or Z
// anywhere but first and last, is refused naming the record, as is a file cut inside a record or
// one with no declaration. What the window does with the files of a load: read and check each,
// check that they hold a declaration, stage them.
TEST_F(Intake, TheFileEndsWithItsFirstRecordZ)
{
    TelematicRecord h(QLatin1Char('H'), CFD, 1, CFP);
    h.slot(QStringLiteral("AU001004"), QStringLiteral("1"));
    const QByteArray good = txtest::telematicFile({TelematicRecord(QLatin1Char('B'), CFD), h});
    load({TelematicRecord(QLatin1Char('B'), CFD), h});
    const QList<Staged> before = staged();
    ASSERT_EQ(before.size(), 2);
    const QByteArray a = good.left(1900), b = good.mid(1900, 1900), z = good.mid(3 * 1900);

    struct Case
    {
        const char *name;
        QByteArray bytes;
        int record;         // -1: the file is taken
        const char *reason; // of the refusal
    };
    const Case cases[] = {
        {"LF after record Z", good + "\n", -1, nullptr},
        {"CR LF after record Z", good + "\r\n", -1, nullptr},
        {"the end-of-file byte after record Z", good + "\x1A", -1, nullptr},
        {"CR LF and the end-of-file byte", good + "\r\n\x1A", -1, nullptr},
        {"line ends longer than a record", good + QByteArray(2000, '\n'), -1, nullptr},
        {"a blank after the line end", good + "\r\n ", 4,
         "dopo il record Z il file contiene ancora 3 byte, non soltanto caratteri di fine riga"},
        {"a second record Z", good + z, 5,
         "un record di tipo Z dopo il record Z (record n. 4), che chiude il file"},
        {"records A and Z after record Z", good + txtest::telematicFile({}), 5,
         "un record di tipo A dopo il record Z (record n. 4), che chiude il file"},
        {"the file twice", good + good, 5,
         "un record di tipo A dopo il record Z (record n. 4), che chiude il file"},
        {"a record Z in the middle", good.left(2 * 1900) + z + good.mid(2 * 1900), 4,
         "un record di tipo H dopo il record Z (record n. 3), che chiude il file"},
        {"a record A in the middle", a + b + a + good.mid(2 * 1900), 3,
         "un record di tipo A dopo il primo record: il record A apre il file"},
        {"cut inside record B", good.left(1900 + 700), 2,
         "il file e' interrotto: del record sono presenti solo 700 byte dei 1900"},
        {"cut inside record Z, line ends and all", good.left(good.size() - 1), 4,
         "il file e' interrotto: del record sono presenti solo 1899 byte dei 1900"},
        {"records A and Z alone", txtest::telematicFile({}), 0,
         "nessuna dichiarazione nel file: contiene soltanto i record A e Z"},
        {"records A and Z alone, a line end after them", txtest::telematicFile({}) + "\r\n", 0,
         "nessuna dichiarazione nel file: contiene soltanto i record A e Z"},
    };
    for (const Case &c : cases) {
        reload::IntakeState fresh = reload::beginLoad(DATABASE);
        try {
            const QByteArray read = reload::readChecked(write(c.bytes, QStringLiteral("CODA.001")));
            reload::checkDeclarations({read});
            reload::stageFiles(DATABASE, {read}, fresh, true);
            EXPECT_EQ(c.record, -1) << c.name << ": accepted";
            EXPECT_EQ(fresh.SWRECORDLETTI, 1) << c.name;
        } catch (const reload::FramingError &e) {
            EXPECT_EQ(e.record, c.record) << c.name;
            EXPECT_EQ(e.reason, QString::fromLatin1(c.reason)) << c.name;
            EXPECT_EQ(fresh.SWRECORDLETTI, 0) << c.name;
        }
        // Taken or refused, the staging holds the rows of the good file: staged again, or left.
        const QList<Staged> after = staged();
        ASSERT_EQ(after.size(), before.size()) << c.name;
        for (qsizetype i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i].campo, before[i].campo) << c.name << " row " << i;
    }
}

TEST(IntakeMessage, NamesTheFileTheRecordAndThatNothingWasLoaded)
{
    const reload::FramingError error(3, QStringLiteral("tipo record 'X' non previsto"));
    EXPECT_EQ(reload::framingMessage(QStringLiteral("MOD77007.001"), error),
              QStringLiteral("Il file MOD77007.001 non e' un file telematico valido\r\rRecord n. "
                             "3: tipo record 'X' non previsto\r\rNessun dato e' stato caricato"));
}

} // namespace

namespace {

// A code is taken only in its form: the quadro in capitals and one that the record type carries,
// the row in three digits, the column in three digits or a capital letter and two digits. Any
// other is refused with the record and the slot that carry it.
TEST(IntakeFraming, SlotCodesOfEveryForm)
{
    struct Case
    {
        char type;
        const char *code;
        const char *fault; // nullptr: taken
    };
    const char *const invalid = "ha un codice non valido";
    const Case cases[] = {
        {'E', "ST012002", nullptr},
        {'E', "ST002X01", nullptr},
        {'E', "ST002D01", nullptr},
        {'F', "SX005A01", nullptr},
        {'G', "DB001001", nullptr},
        {'G', "DC001C36", nullptr},
        {'G', "DB001D12", nullptr},
        {'G', "DD001073", nullptr},
        {'g', "DA001002", nullptr},
        {'H', "AU001002", nullptr},
        // Another quadro than the record's.
        {'E', "DB001001", "e' del quadro DB, che un record E non porta"},
        {'E', "SX001001", "e' del quadro SX, che un record E non porta"},
        {'F', "ST001001", "e' del quadro ST, che un record F non porta"},
        {'G', "XB001001", "e' del quadro XB, che un record G non porta"},
        {'G', "DZ001001", "e' del quadro DZ, che un record G non porta"},
        {'G', "AU001002", "e' del quadro AU, che un record G non porta"},
        {'g', "ST001002", "e' del quadro ST, che un record G non porta"},
        {'H', "DA001002", "e' del quadro DA, che un record H non porta"},
        // Lower case, a letter out of its place, a column of letters, blanks or signs.
        {'G', "db001B12", invalid},
        {'G', "DB001a07", invalid},
        {'G', "DA001a01", invalid},
        {'E', "st002001", invalid},
        {'G', "DB00101A", invalid},
        {'G', "DB00110A", invalid},
        {'G', "DC00101A", invalid},
        {'G', "DD00105X", invalid},
        {'G', "DB0010W1", invalid},
        {'G', "DB00100Y", invalid},
        {'E', "ST0020A1", invalid},
        {'E', "ST00201A", invalid},
        {'G', "D1001001", invalid},
        {'G', "DB0A1001", invalid},
        {'G', "DB001AA7", invalid},
        {'G', "DB0010AB", invalid},
        {'G', "DB00100 ", invalid},
        {'G', "DB001-07", invalid},
        {'G', "ÀB001001", invalid},
        {'G', "DB001٣01", invalid},
        {'G', "DB001À01", invalid},
    };
    for (const Case &c : cases) {
        const QString code = QString::fromUtf8(c.code);
        const bool payee = QChar(c.type).toUpper() == u'G' || QChar(c.type).toUpper() == u'H';
        TelematicRecord r(QLatin1Char(c.type), QStringLiteral("01234567890"), 1,
                          payee ? CFP : QString());
        const QString first = QChar(c.type).toUpper() == u'E'   ? QStringLiteral("ST002001")
                              : QChar(c.type).toUpper() == u'F' ? QStringLiteral("SX004001")
                              : QChar(c.type).toUpper() == u'G' ? QStringLiteral("DB001001")
                                                                : QStringLiteral("AU001004");
        r.slot(first, QStringLiteral("1")).slot(code, QStringLiteral("1"));
        const QByteArray file = txtest::telematicFile({r});
        if (!c.fault) {
            EXPECT_NO_THROW(reload::checkFraming(file)) << c.type << " " << c.code;
            continue;
        }
        try {
            reload::checkFraming(file);
            ADD_FAILURE() << c.type << " " << c.code << " passed";
        } catch (const reload::FramingError &error) {
            EXPECT_EQ(error.record, 2) << c.code;
            // The code as the file's code page gives it back.
            EXPECT_EQ(error.reason, QStringLiteral("il campo n. 2 ('") +
                                        codepage::decode(codepage::encode(code)) +
                                        QStringLiteral("') ") + QString::fromUtf8(c.fault))
                << c.type << " " << c.code;
        }
    }
}

} // namespace
