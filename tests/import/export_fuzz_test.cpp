// Mutated export sets, a fixed number of them from a fixed seed: each is either refused whole,
// leaving the year database byte for byte as it was, or imported without a certification, fee or
// section ST row of its declarations being added on top of those already stored.
#include "full_import.h"
#include "import_fixture.h"

#include "common.h"
#include "tests/support/temp_archive.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

#include <random>

using namespace payroll;
using namespace txtest;

namespace {

constexpr int CASES = 120;
constexpr unsigned SEED = 20070615;

QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

const ExportLayout *const LAYOUTS[] = {&FRONTE, &SOSTITUT, &ANAGPERC, &ANAGPARC, &PARCELLE,
                                       &QUADST, &QUADIP1,  &QUADIP2,  &QUADIP3,  &QUADIP4};

class Mutator
{
public:
    explicit Mutator(const QString &folder) : folder(folder), random(SEED) {}

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    // One mutation of one file; returns what it did, for the failure message.
    QString mutate()
    {
        const ExportLayout &l = *LAYOUTS[pick(int(std::size(LAYOUTS)))];
        const QString name = QString::fromLatin1(l.fileName);
        const QString path = folder + "/" + name;
        QByteArray bytes = readAll(path);
        const int records = int(bytes.size() / l.recordLength);
        auto at = [&] { return records ? pick(records) * l.recordLength : 0; };
        switch (pick(12)) {
        case 0: { // any byte anywhere
            if (bytes.isEmpty())
                return name + " empty already";
            const int p = pick(int(bytes.size()));
            bytes[p] = char(pick(256));
            writeAll(path, bytes);
            return QStringLiteral("%1 byte %2").arg(name).arg(p);
        }
        case 1: { // a printable character in the keys (company code and fiscal codes)
            if (!records)
                return name + " no record";
            const int p = at() + pick(51);
            bytes[p] = char(0x20 + pick(0x5F));
            writeAll(path, bytes);
            return QStringLiteral("%1 key byte %2").arg(name).arg(p);
        }
        case 2: // cut short
            writeAll(path, bytes.left(pick(int(bytes.size()) + 1)));
            return name + " cut";
        case 3:
            QFile::remove(path);
            return name + " removed";
        case 4:
            QFile::remove(path);
            QDir().mkdir(path);
            return name + " a folder";
        case 5:
            writeAll(path, {});
            return name + " emptied";
        case 6: // a record twice
            if (!records)
                return name + " no record";
            bytes += bytes.mid(at(), l.recordLength);
            writeAll(path, bytes);
            return name + " a record repeated";
        case 7: { // a dot where a digit was
            const int digit = bytes.indexOf('0', bytes.isEmpty() ? 0 : pick(int(bytes.size())));
            if (digit < 0)
                return name + " no digit";
            bytes[digit] = '.';
            writeAll(path, bytes);
            return QStringLiteral("%1 dot at %2").arg(name).arg(digit);
        }
        case 8: { // random bytes of the same length
            for (char &c : bytes)
                c = char(pick(256));
            writeAll(path, bytes);
            return name + " random bytes";
        }
        case 9: // a second spelling
            writeAll(folder + "/" + name.toLower(), bytes);
            return name + " twice by case";
        case 10: { // another record's keys
            if (records < 2)
                return name + " too few records";
            const int a = at(), b = at();
            bytes.replace(a, 51, bytes.mid(b, 51));
            writeAll(path, bytes);
            return name + " keys copied";
        }
        default: { // the records of another company moved to a new code
            if (!records)
                return name + " no record";
            const int a = at();
            bytes.replace(a, 3, QByteArray::number(100 + pick(900)));
            writeAll(path, bytes);
            return name + " new company code";
        }
        }
    }

private:
    QString folder;
    std::mt19937 random;
};

// The declarations of FRONTE.T07 as their fiscal codes, read as the import reads them.
QSet<QString> declarantsOf(const QString &folder)
{
    QSet<QString> cfds;
    const ExportFile fronte(FRONTE, folder);
    for (qint64 i = 0; fronte.exists() && i < fronte.recordCount(); ++i)
        cfds.insert(
            fieldValue(FRONTE, FRONTE.fields[FRONTE.indexOf("CFD")], fronte.record(i), i + 1)
                .toString());
    return cfds;
}

qint64 rowsOfDeclarants(const char *table, const QSet<QString> &cfds)
{
    qint64 n = 0;
    for (const QString &cfd : cfds)
        n += DATABASE
                 .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE CFD = ?")
                             .arg(QLatin1String(table)),
                         {cfd})
                 .toLongLong();
    return n;
}

} // namespace

TEST(ExportFuzz, AMutatedSetIsRefusedUntouchedOrImportedWithoutDuplicates)
{
    TempArchive office;
    office.openYearDatabase();
    const QString folder = office.archive();
    const QString year = office.yearDatabase();
    writeSampleExport(folder);
    {
        FullImport import(DATABASE, folder);
        ASSERT_TRUE(import.problems().isEmpty());
        ImportListener quiet;
        import.run(quiet);
    }
    // Every case starts from the office the sample left.
    DATABASE.close();
    const QString baseline = office.root() + "/baseline.MDB";
    ASSERT_TRUE(QFile::copy(year, baseline));
    DATABASE = db::Database::open(year);

    Mutator mutator(folder);
    int refused = 0, imported = 0;
    for (int n = 0; n < CASES; ++n) {
        DATABASE.close();
        QFile::remove(year);
        ASSERT_TRUE(QFile::copy(baseline, year));
        DATABASE = db::Database::open(year);
        for (const QString &entry : QDir(folder).entryList(QDir::AllEntries | QDir::System |
                                                           QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QString path = folder + "/" + entry;
            if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
                QDir(path).removeRecursively();
            else if (path != year && !entry.endsWith(".LDB", Qt::CaseInsensitive))
                QFile::remove(path);
        }
        writeSampleExport(folder);
        QStringList done;
        for (int m = 1 + mutator.pick(3); m > 0; --m)
            done << mutator.mutate();
        SCOPED_TRACE(QStringLiteral("case %1: %2").arg(n).arg(done.join("; ")).toStdString());

        const QByteArray before = digest(year);
        const QStringList rowsBefore = dumpTables(DATABASE);
        FullImport import(DATABASE, folder);
        const QStringList problems = import.problems();
        ImportListener quiet;
        bool ran = false;
        try {
            import.run(quiet);
            ran = true;
        } catch (const ExportError &) {
        } catch (const db::DbError &) {
        }
        EXPECT_EQ(ran, problems.isEmpty()) << problems.join('\n').toStdString();
        if (!ran) {
            ++refused;
            EXPECT_FALSE(DATABASE.inTransaction());
            EXPECT_EQ(dumpTables(DATABASE), rowsBefore);
            DATABASE.close();
            EXPECT_EQ(digest(year), before) << "a refused set changed the database file";
            DATABASE = db::Database::open(year);
            continue;
        }
        ++imported;
        // The declarations of the set hold exactly the rows the set brings: none kept from before
        // beside them, none twice.
        const QSet<QString> declarants = declarantsOf(folder);
        const std::pair<const char *, const ExportLayout *> sections[] = {
            {"QUADROLDIP1", &QUADIP1}, {"QUADROLAUT", &PARCELLE}, {"QUADROST", &QUADST}};
        for (const auto &[table, layout] : sections) {
            const ExportFile file(*layout, folder);
            EXPECT_EQ(rowsOfDeclarants(table, declarants), file.exists() ? file.recordCount() : 0)
                << table;
        }
        // The same set again changes nothing.
        const QStringList once = dumpTables(DATABASE);
        FullImport again(DATABASE, folder);
        EXPECT_TRUE(again.problems().isEmpty());
        again.run(quiet);
        EXPECT_EQ(dumpTables(DATABASE), once);
    }
    // The seed gives both outcomes, so both checks above are exercised.
    EXPECT_GT(refused, 0);
    EXPECT_GT(imported, 0);
    RecordProperty("refused", refused);
    RecordProperty("imported", imported);
}
