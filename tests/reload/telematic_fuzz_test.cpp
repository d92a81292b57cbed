// Mutated telematic files, a fixed number of them from a fixed seed, each made from a file the
// suite wrote: each is either refused whole, leaving the year database byte for byte as it was,
// or staged, and then each of its declarations is loaded whole or not at all.

#include "declaration_list.h"
#include "intake.h"
#include "load.h"
#include "written_office.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

#include <random>

namespace {

constexpr int CASES = 300;
constexpr unsigned SEED = 20070731;
constexpr int RECORD = reload::RECORD_BYTES;

QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class Mutator
{
public:
    Mutator() : random(SEED) {}

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    // One mutation of the file; returns what it did, for the failure message.
    QString mutate(QByteArray &bytes)
    {
        const int records = int(bytes.size() / RECORD);
        // A byte changed where the file still reaches.
        const auto put = [&bytes](qsizetype at, char byte) {
            if (at >= 0 && at < bytes.size())
                bytes[at] = byte;
        };
        // A record of the body (neither A nor Z) when there is one.
        const auto body = [&] { return records > 2 ? 1 + pick(records - 2) : 0; };
        // A place among a record's slots: code or value.
        const auto inSlots = [&](int record) {
            return record * RECORD + reload::FIRST_SLOT - 1 + pick(reload::SLOT_CHARS * 10);
        };
        switch (pick(12)) {
        case 0: { // any byte anywhere
            if (bytes.isEmpty())
                return QStringLiteral("empty already");
            const int p = pick(int(bytes.size()));
            put(p, char(pick(256)));
            return QStringLiteral("byte %1").arg(p);
        }
        case 1: { // a control character or an undefined byte among the slots
            static const char bad[] = {'\r', '\n', '\0', 0x1A, '\t', char(0x81), char(0x9D)};
            const int p = inSlots(body());
            put(p, bad[pick(int(sizeof bad))]);
            return QStringLiteral("bad byte at %1").arg(p);
        }
        case 2: { // cut short
            const int n = pick(int(bytes.size()) + 1);
            bytes.truncate(n);
            return QStringLiteral("cut at %1").arg(n);
        }
        case 3: { // a record dropped
            const int r = body();
            bytes.remove(qsizetype(r) * RECORD, RECORD);
            return QStringLiteral("record %1 dropped").arg(r + 1);
        }
        case 4: { // a record repeated
            const int r = body();
            bytes.insert(qsizetype(r) * RECORD, bytes.mid(qsizetype(r) * RECORD, RECORD));
            return QStringLiteral("record %1 repeated").arg(r + 1);
        }
        case 5: { // the body twice
            if (records < 3)
                return QStringLiteral("no body");
            const QByteArray inner = bytes.mid(RECORD, qsizetype(records - 2) * RECORD);
            bytes.insert(qsizetype(records - 1) * RECORD, inner);
            return QStringLiteral("body twice");
        }
        case 6: { // a record's type changed
            static const char types[] = "ABEFGHZgh";
            const int r = body();
            const char type = types[pick(int(sizeof types) - 1)];
            put(qsizetype(r) * RECORD, type);
            return QStringLiteral("record %1 turned into %2")
                .arg(r + 1)
                .arg(QChar::fromLatin1(type));
        }
        case 7: { // a value made to begin with "+"
            const int r = body();
            const int p = r * RECORD + reload::FIRST_SLOT - 1 + reload::SLOT_CHARS * pick(20) + 8;
            put(p, '+');
            return QStringLiteral("plus at %1").arg(p);
        }
        case 8: { // two records exchanged
            const int a = body(), b = body();
            const QByteArray first = bytes.mid(qsizetype(a) * RECORD, RECORD);
            bytes.replace(qsizetype(a) * RECORD, RECORD, bytes.mid(qsizetype(b) * RECORD, RECORD));
            bytes.replace(qsizetype(b) * RECORD, RECORD, first);
            return QStringLiteral("records %1 and %2 exchanged").arg(a + 1).arg(b + 1);
        }
        case 9: { // a printable character in the declarant or the payee
            const int r = body();
            const int p = r * RECORD + (pick(2) ? 1 + pick(16) : 29 + pick(16));
            put(p, char(0x20 + pick(0x5F)));
            return QStringLiteral("key byte %1").arg(p);
        }
        case 10: { // a count of record Z
            const int p = (records - 1) * RECORD + 15 + pick(45);
            put(p, char('0' + pick(10)));
            return QStringLiteral("count byte %1").arg(p);
        }
        default: { // a printable character among the slots, a dot where a digit was
            const int p = inSlots(body());
            put(p, pick(2) ? '.' : char(0x20 + pick(0x5F)));
            return QStringLiteral("slot byte %1").arg(p);
        }
        }
    }

private:
    std::mt19937 random;
};

// The four rows of every employee certification are there together, or none of them.
QString halfCertifications()
{
    for (int part = 2; part <= 4; ++part) {
        const qint64 unmatched =
            DATABASE
                .scalar(QStringLiteral("SELECT (SELECT count(*) FROM QUADROLDIP1 a WHERE NOT "
                                       "EXISTS (SELECT 1 FROM QUADROLDIP%1 b WHERE b.CODAZI = "
                                       "a.CODAZI AND b.CFD = a.CFD AND b.CFS = a.CFS AND b.CFP = "
                                       "a.CFP AND b.SEQ = a.SEQ)) + (SELECT count(*) FROM "
                                       "QUADROLDIP%1 b WHERE NOT EXISTS (SELECT 1 FROM "
                                       "QUADROLDIP1 a WHERE b.CODAZI = a.CODAZI AND b.CFD = "
                                       "a.CFD AND b.CFS = a.CFS AND b.CFP = a.CFP AND b.SEQ = "
                                       "a.SEQ))")
                            .arg(part))
                .toLongLong();
        if (unmatched != 0)
            return QStringLiteral("QUADROLDIP%1: %2 rows without their other part")
                .arg(part)
                .arg(unmatched);
    }
    return {};
}

// The first company code that no row carries.
QString freeCode()
{
    for (int n = 1; n <= 999; ++n) {
        const QString code = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        if (reload::companyCodeFree(DATABASE, code))
            return code;
    }
    return {};
}

class TelematicFuzz : public txtest::WrittenOffice
{
protected:
    // Closes the year database and puts the baseline in its place.
    void restore(const QString &baseline)
    {
        closeTables();
        DATABASE.close();
        QFile::remove(office.yearDatabase());
        ASSERT_TRUE(QFile::copy(baseline, office.yearDatabase()));
        DATABASE = db::Database::open(office.yearDatabase());
    }

    QByteArray closedDigest()
    {
        closeTables();
        DATABASE.close();
        const QByteArray d = digest(office.yearDatabase());
        DATABASE = db::Database::open(office.yearDatabase());
        return d;
    }
};

TEST_F(TelematicFuzz, AMutatedFileIsRefusedUntouchedOrLoadedWholeDeclarationByDeclaration)
{
    // The sample office, with a note beginning "+" among its lines of section ST.
    const QString written = writeSampleFile([] {
        DATABASE.execute(QStringLiteral("UPDATE QUADROST SET ST_7 = ?"),
                         {QStringLiteral("+ravv.")});
    });
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();
    ASSERT_GT(good.size(), 4 * RECORD);

    // Every case starts from an empty year database whose staging holds the good file.
    emptyYearDatabase();
    {
        reload::IntakeState state = reload::beginLoad(DATABASE);
        reload::RICARICA(DATABASE, written, state, true);
    }
    closeTables();
    DATABASE.close();
    const QString baseline = office.root() + QStringLiteral("/baseline.MDB");
    ASSERT_TRUE(QFile::copy(office.yearDatabase(), baseline));
    DATABASE = db::Database::open(office.yearDatabase());

    const QString mutated = office.root() + QStringLiteral("/MUTATO.001");
    Mutator mutator;
    int refused = 0, staged = 0, loaded = 0, rolledBack = 0;
    for (int n = 0; n < CASES; ++n) {
        restore(baseline);
        QByteArray bytes = good;
        QStringList done;
        for (int m = 1 + mutator.pick(3); m > 0; --m)
            done << mutator.mutate(bytes);
        SCOPED_TRACE(QStringLiteral("case %1: %2")
                         .arg(n)
                         .arg(done.join(QStringLiteral("; ")))
                         .toStdString());
        {
            QFile out(mutated);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bytes);
        }

        const QByteArray before = closedDigest();
        reload::IntakeState state = reload::beginLoad(DATABASE);
        try {
            reload::RICARICA(DATABASE, mutated, state, true);
        } catch (const reload::FramingError &) {
            ++refused;
            EXPECT_FALSE(DATABASE.inTransaction());
            EXPECT_EQ(closedDigest(), before) << "a refused file changed the database file";
            continue;
        }
        ++staged;
        // Each declaration listed, loaded under a code of its own: stored whole, or refused and
        // rolled back with nothing of it left.
        for (const reload::ListedDeclaration &declaration :
             reload::listDeclarations(DATABASE, state.staged.get())) {
            reload::LoadContext context;
            context.intake = state.staged;
            context.CODAZICARICO = freeCode();
            context.CFDCARICO = reload::lineFiscalCode(declaration.line);
            context.listLine = declaration.line;
            context.rows = declaration.rows;
            const QStringList tablesBefore = txtest::dumpTables(DATABASE);
            try {
                reload::RICARICAMOD770(DATABASE, context);
            } catch (const reload::LoadFailed &) {
                ++rolledBack;
                EXPECT_FALSE(DATABASE.inTransaction());
                EXPECT_EQ(txtest::dumpTables(DATABASE), tablesBefore)
                    << "a refused declaration left rows behind";
                continue;
            }
            ++loaded;
            EXPECT_EQ(halfCertifications(), QString());
            if (context.SWCARICATO == 1) {
                EXPECT_TRUE(DATABASE
                                .scalar(QStringLiteral("SELECT count(*) FROM FRONTESPIZIO WHERE "
                                                       "CODAZI = ? AND CFD = ?"),
                                        {context.CODAZICARICO, context.CFDCARICO})
                                .toInt() == 1)
                    << "a declaration loaded without its cover page";
            }
        }
    }
    // The seed gives every outcome, so each check above is exercised.
    EXPECT_GT(refused, 0);
    EXPECT_GT(staged, 0);
    EXPECT_GT(loaded, 0);
    EXPECT_GT(rolledBack, 0);
    RecordProperty("refused", refused);
    RecordProperty("staged", staged);
    RecordProperty("loaded", loaded);
    RecordProperty("rolledBack", rolledBack);
}

} // namespace
