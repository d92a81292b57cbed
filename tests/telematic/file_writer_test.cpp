// Records A and Z and the folder writer: numbering from the first free number, whole declarations
// distributed over files of at most 7892 records, each file framed and counted, and the messages.

#include "file_writer.h"
#include "planted_box.h"
#include "generation_run.h"
#include "record_engine.h"
#include "telematic_records.h"
#include "telematic_state.h"
#include "tests/support/child_process.h"
#include "tests/support/layout_check.h"
#include "tests/support/temp_archive.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <numeric>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using txtest::cf16;
using txtest::field;
using namespace platform;

namespace {

class FileWriter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        office.openYearDatabase();
        resetTelematicState();
        folder = office.archive() + QStringLiteral("/invii/");
        QDir().mkpath(folder);
        DIRDESTINAZIONE = folder;
        MAXRECORD = 7892;
        RSANAFORNMAGNETICO = DATABASE.openTable(QStringLiteral("ANAFORNMAGNETICO"));
        RSANAFORNMAGNETICO.setIndex(QStringLiteral("CHIAVE"));
        RSFRONTESPIZIO = DATABASE.openTable(QStringLiteral("FRONTESPIZIO"));
        RSFRONTESPIZIO.setIndex(QStringLiteral("CHIAVE"));
        context.caption = QStringLiteral("txsend");
        context.printSummary = [this] { ++summaries; };
    }

    // Stages `types` (one letter per record, repeated as the counts say) for declaration `code`.
    void stage(const QString &code, const QList<QPair<QChar, int>> &types)
    {
        const int index = int(context.declarations.size());
        const QString cfd = QStringLiteral("CF%1").arg(code).leftJustified(16);
        context.declarations << code + QStringLiteral(" ") + cfd + QStringLiteral(" DITTA ") + code;
        NRECORDAZIENDA.push_back(0);
        MODULIAZIENDA << QStringLiteral("NNNNN");
        db::Transaction t(DATABASE);
        int servizio = 0;
        for (const auto &[type, count] : types) {
            for (int i = 0; i < count; ++i) {
                ++servizio;
                const QString record = (QString(type) + cfd +
                                        QStringLiteral("%1").arg(servizio, 8, 10, QLatin1Char('0')))
                                           .leftJustified(1897, QLatin1Char(' ')) +
                                       QStringLiteral("A");
                txtest::addRow(
                    QStringLiteral("SUPPMAGNETICO"),
                    {{"CODAZI", code},
                     {"CFD", cfd},
                     {"SERVIZIO", QStringLiteral("%1").arg(servizio, 20, 10, QLatin1Char('0'))},
                     {"CAMPO", record}});
            }
        }
        t.commit();
        NRECORDAZIENDA[size_t(index)] = servizio;
    }

    // Stages record `servizio` of declaration `code`, listing the declaration at its first record;
    // the caller sets the counts.
    void stageOne(const QString &code, int servizio)
    {
        const QString cfd = QStringLiteral("CF%1").arg(code).leftJustified(16);
        if (servizio == 1) {
            context.declarations << code + QStringLiteral(" ") + cfd + QStringLiteral(" DITTA ") +
                                        code;
            MODULIAZIENDA << QStringLiteral("NNNNN");
        }
        txtest::addRow(QStringLiteral("SUPPMAGNETICO"),
                       {{"CODAZI", code},
                        {"CFD", cfd},
                        {"SERVIZIO", QStringLiteral("%1").arg(servizio, 20, 10, QLatin1Char('0'))},
                        {"CAMPO", QStringLiteral("G").leftJustified(1897) + QStringLiteral("A")}});
    }

    // A new run's list of declarations, for the rows staged next.
    void forgetDeclarations()
    {
        context.declarations.clear();
        NRECORDAZIENDA.clear();
        MODULIAZIENDA.clear();
    }

    // A new run of declarations 001, 002, ... of as many employee records as `counts` gives each
    // (none for 0), in place of what was staged.
    void stageRun(const QList<int> &counts)
    {
        DATABASE.execute(QStringLiteral("DELETE FROM SUPPMAGNETICO"));
        forgetDeclarations();
        for (int i = 0; i < counts.size(); ++i)
            stage(QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')),
                  counts[i] ? QList<QPair<QChar, int>>{{QLatin1Char('G'), counts[i]}}
                            : QList<QPair<QChar, int>>{});
    }

    QString path(int n)
    {
        return folder + QStringLiteral("MOD77007.%1").arg(n, 3, 10, QLatin1Char('0'));
    }

    txtest::TempArchive office;
    QString folder;
    FileWriterContext context;
    int summaries = 0;
};

TEST_F(FileWriter, RecordASenderFields)
{
    txtest::addRow(QStringLiteral("ANAFORNMAGNETICO"),
                   {{"CODFORNITORE", "007"}, {"FORN_1", "2"}, {"FORN_25", " 01234567890 "}});
    txtest::addRow(QStringLiteral("FRONTESPIZIO"),
                   {{"CODAZI", "004"}, {"CFD", cf16(QStringLiteral("RSSMRA80A01H501U"))}});
    const struct
    {
        int exporting;
        const char *type;
        const char *sender;
        const char *company;
        const char *cfd;
        const char *expected; // positions 21-38
    } cases[] = {
        {1, "00", "007", "000", "", "00                "},
        {0, "1", "7", "000", "", "0101234567890     "},
        {0, "10", "007", "004", "RSSMRA80A01H501U", "10RSSMRA80A01H501U"},
        {0, "08", "009", "000", "", "08                "},
        {0, "08", "000", "005", "RSSMRA80A01H501U", "08                "},
    };
    for (const auto &c : cases) {
        SWESPORTAZIONE = c.exporting;
        TIPOFORNITORE = QString::fromLatin1(c.type);
        context.senderCode = QString::fromLatin1(c.sender);
        context.presentingCode = QString::fromLatin1(c.company);
        context.presentingCfd = QString::fromLatin1(c.cfd);
        SCRIVI_RECORD_A(context);
        ASSERT_EQ(RECORDA.size(), 1898);
        EXPECT_EQ(field(RECORDA, 1, 20),
                  QStringLiteral("A") + QString(14, QLatin1Char(' ')) + QStringLiteral("77S07"));
        EXPECT_EQ(field(RECORDA, 21, 18), QString::fromLatin1(c.expected)) << c.sender << c.company;
        EXPECT_EQ(field(RECORDA, 39, 483), QString(483, QLatin1Char(' ')));
        EXPECT_EQ(field(RECORDA, 522, 8), QStringLiteral("00000000"));
        EXPECT_EQ(field(RECORDA, 530, 1368), QString(1368, QLatin1Char(' ')));
        EXPECT_EQ(field(RECORDA, 1898, 1), QStringLiteral("A"));
    }
}

TEST_F(FileWriter, OneFileHoldsEveryDeclarationInCompanyOrderAndCountsEachType)
{
    stage(QStringLiteral("009"), {{QLatin1Char('B'), 1}, {QLatin1Char('G'), 100}});
    stage(QStringLiteral("002"), {{QLatin1Char('B'), 2},
                                  {QLatin1Char('F'), 2},
                                  {QLatin1Char('G'), 50},
                                  {QLatin1Char('X'), 1}});
    office.dialogs.answer(vbOK);
    ASSERT_TRUE(CREAFILEMOD770(context));
    EXPECT_TRUE(office.dialogs.last().text.startsWith(
        QStringLiteral("Generazione file per invio telematico terminato")));
    EXPECT_EQ(office.dialogs.last().icon, vbInformation);
    EXPECT_EQ(summaries, 1);

    const QStringList records = txtest::readTelematicFile(path(1));
    ASSERT_EQ(records.size(), 1 + 156 + 1);
    EXPECT_EQ(field(records.first(), 1, 1), QStringLiteral("A"));
    // The declaration of company 002 comes first although it was chosen second.
    EXPECT_EQ(field(records[1], 2, 5), QStringLiteral("CF002"));
    EXPECT_EQ(field(records[55], 1, 1), QStringLiteral("X"));
    EXPECT_EQ(field(records[56], 2, 5), QStringLiteral("CF009"));
    const QString z = records.last();
    EXPECT_EQ(field(z, 1, 15), QStringLiteral("Z") + QString(14, QLatin1Char(' ')));
    EXPECT_EQ(field(z, 16, 45), QStringLiteral("000000003000000000000000002000000150000000000"));
    EXPECT_EQ(field(z, 61, 1837), QString(1837, QLatin1Char(' ')));
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM SUPPMAGNETICO")).toInt(), 0);
    EXPECT_FALSE(QFile::exists(path(2)));
    ASSERT_EQ(NOMEFILEAZIENDA.size(), 2);
    EXPECT_EQ(NOMEFILEAZIENDA[0].mid(74), QStringLiteral(" FILE MOD77007.001"));
}

TEST_F(FileWriter, DeclarationsAreDistributedWholeOverFilesAtTheLimit)
{
    const struct
    {
        QList<int> counts;         // staged records per declaration, in list order
        QList<int> recordsPerFile; // records of files 001, 002, ... A and Z included
    } cases[] = {
        {{7890}, {7892}},
        {{3945, 3945}, {7892}},
        {{3946, 3945}, {3947, 3948}},
        {{5000, 3000, 10}, {3012, 5002}},
    };
    for (const auto &c : cases) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        stageRun(c.counts);
        office.dialogs.answer(vbOK);
        ASSERT_TRUE(CREAFILEMOD770(context));
        int total = 0;
        for (int f = 0; f < c.recordsPerFile.size(); ++f) {
            const QStringList records = txtest::readTelematicFile(path(f + 1));
            EXPECT_EQ(records.size(), c.recordsPerFile[f]) << "file " << f + 1;
            if (records.isEmpty())
                continue;
            EXPECT_EQ(field(records.first(), 1, 1), QStringLiteral("A"));
            EXPECT_EQ(field(records.last(), 43, 9),
                      QStringLiteral("%1").arg(records.size() - 2, 9, 10, QLatin1Char('0')));
            total += records.size() - 2;
        }
        EXPECT_EQ(total, std::accumulate(c.counts.begin(), c.counts.end(), 0));
        EXPECT_FALSE(QFile::exists(path(int(c.recordsPerFile.size()) + 1)));
    }
}

// With several files each declaration's staged rows go out in the order of their running
// numbers, whatever order they were staged in and in whatever case their key was written; a row
// without a key belongs to no declaration.
TEST_F(FileWriter, SeveralFilesTakeEachDeclarationsRowsByRunningNumber)
{
    MAXRECORD = 6;
    const QString cfd1 = QStringLiteral("CFabc").leftJustified(16);
    const QString cfd2 = QStringLiteral("CFXYZ").leftJustified(16);
    context.declarations << QStringLiteral("001 ") + cfd1 + QStringLiteral(" DITTA 001")
                         << QStringLiteral("002 ") + cfd2 + QStringLiteral(" DITTA 002");
    NRECORDAZIENDA = {3, 3};
    MODULIAZIENDA << QStringLiteral("NNNNN") << QStringLiteral("NNNNN");
    db::Transaction t(DATABASE);
    auto add = [](const QVariant &codazi, const QString &cfd, int servizio, const char *mark) {
        txtest::addRow(
            QStringLiteral("SUPPMAGNETICO"),
            {{"CODAZI", codazi},
             {"CFD", cfd},
             {"SERVIZIO", QStringLiteral("%1").arg(servizio, 20, 10, QLatin1Char('0'))},
             {"CAMPO", (QStringLiteral("G") + QString::fromLatin1(mark)).leftJustified(1897) +
                           QStringLiteral("A")}});
    };
    add(QStringLiteral("001"), cfd1, 3, "third");
    add(QStringLiteral("002"), cfd2, 1, "other1");
    add(QStringLiteral("001"), cfd1.toUpper(), 1, "first");
    add(QVariant(), cfd1, 0, "nokey");
    add(QStringLiteral("001"), cfd1, 2, "second");
    add(QStringLiteral("002"), cfd2.toLower(), 3, "other3");
    add(QStringLiteral("002"), cfd2, 2, "other2");
    t.commit();
    office.dialogs.answer(vbOK);
    ASSERT_TRUE(CREAFILEMOD770(context));
    const QStringList first = txtest::readTelematicFile(path(1));
    const QStringList second = txtest::readTelematicFile(path(2));
    ASSERT_EQ(first.size(), 5);
    ASSERT_EQ(second.size(), 5);
    const char *const expected[] = {"FIRST", "SECON", "THIRD"};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(field(first[r + 1], 2, 5), QString::fromLatin1(expected[r])) << r;
        EXPECT_EQ(field(second[r + 1], 2, 6), QStringLiteral("OTHER%1").arg(r + 1)) << r;
    }
}

TEST_F(FileWriter, SmallestDeclarationsFirstWhenSeveralFiles)
{
    stage(QStringLiteral("001"), {{QLatin1Char('G'), 5000}});
    stage(QStringLiteral("002"), {{QLatin1Char('G'), 3000}});
    stage(QStringLiteral("003"), {{QLatin1Char('G'), 10}});
    office.dialogs.answer(vbOK);
    ASSERT_TRUE(CREAFILEMOD770(context));
    const QStringList first = txtest::readTelematicFile(path(1));
    ASSERT_EQ(first.size(), 3012);
    EXPECT_EQ(field(first[1], 2, 5), QStringLiteral("CF003"));
    EXPECT_EQ(field(first[11], 2, 5), QStringLiteral("CF002"));
    ASSERT_EQ(LIST3.size(), 3);
    EXPECT_EQ(LIST3[0].left(13), QStringLiteral("0010-003 CF00"));
    EXPECT_EQ(NOMEFILEAZIENDA[2].mid(80), QStringLiteral("MOD77007.002"));
}

TEST_F(FileWriter, NumberingStartsAtTheFirstFreeNumberAndNeverTouchesExistingFiles)
{
    for (const char *name : {"MOD77007.001", "mod77007.003"}) {
        QFile f(folder + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old file");
    }
    stage(QStringLiteral("001"), {{QLatin1Char('G'), 5000}});
    stage(QStringLiteral("002"), {{QLatin1Char('G'), 5000}});
    office.dialogs.answer(vbOK);
    ASSERT_TRUE(CREAFILEMOD770(context));
    EXPECT_EQ(txtest::readTelematicFile(path(2)).size(), 5002);
    EXPECT_EQ(txtest::readTelematicFile(path(4)).size(), 5002);
    QFile old(path(1));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArrayLiteral("old file"));
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("mod77007.003")).size(), 8);
    EXPECT_FALSE(QFile::exists(path(3)));
}

// A declaration is never split: one larger than a file goes whole into a file of its own, which
// the closing message names as passing the limit; the numbers taken in the folder are skipped.
TEST_F(FileWriter, DeclarationLargerThanAFileGoesWholeIntoAFileOfItsOwn)
{
    for (const char *name : {"MOD77007.001", "MOD77007.003"}) {
        QFile f(folder + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old file");
    }
    stage(QStringLiteral("001"), {{QLatin1Char('B'), 1}, {QLatin1Char('G'), 20}});
    stage(QStringLiteral("002"), {{QLatin1Char('B'), 1}, {QLatin1Char('G'), 7891}});
    stage(QStringLiteral("003"), {{QLatin1Char('B'), 1}, {QLatin1Char('G'), 30}});
    office.dialogs.answer(vbOK);
    ASSERT_TRUE(CREAFILEMOD770(context));
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    const QString closing = office.dialogs.last().text;
    EXPECT_TRUE(
        closing.startsWith(QStringLiteral("Generazione file per invio telematico terminato")));
    EXPECT_TRUE(closing.contains(QStringLiteral(
        "Attenzione !!! I seguenti file superano il limite di 7892 record per file: ognuno "
        "contiene da solo una dichiarazione che non puo' essere divisa:\r\rMOD77007.004 002 "
        "CF002")))
        << closing.toStdString();

    const QStringList small = txtest::readTelematicFile(path(2));
    ASSERT_EQ(small.size(), 1 + 21 + 31 + 1);
    EXPECT_EQ(field(small[1], 2, 5), QStringLiteral("CF001"));
    EXPECT_EQ(field(small[22], 2, 5), QStringLiteral("CF003"));
    const QStringList large = txtest::readTelematicFile(path(4));
    ASSERT_EQ(large.size(), 1 + 7892 + 1);
    EXPECT_EQ(field(large.first(), 1, 1), QStringLiteral("A"));
    EXPECT_EQ(field(large[1], 1, 6), QStringLiteral("BCF002"));
    EXPECT_EQ(field(large.last(), 16, 45),
              QStringLiteral("000000001000000000000000000000007891000000000"));
    EXPECT_EQ(QFileInfo(path(1)).size(), 8);
    EXPECT_EQ(QFileInfo(path(3)).size(), 8);
    EXPECT_FALSE(QFile::exists(path(5)));
    EXPECT_EQ(NOMEFILEAZIENDA[2].mid(80), QStringLiteral("MOD77007.004"));
    EXPECT_EQ(summaries, 1);
}

// The declarations' fiscal codes in each telematic file of the folder, by the file's name.
QMap<QString, QStringList> declarationsByFile(const QString &folder)
{
    QMap<QString, QStringList> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (!isTelematicName(name))
            continue;
        QStringList codes;
        for (const QString &record : txtest::readTelematicFile(folder + name))
            if (record.startsWith(QLatin1Char('G')))
                codes << field(record, 2, 5);
        codes.removeDuplicates();
        files[name] = codes;
    }
    return files;
}

// Numbers stay consecutive: a declaration that alone passes the limit goes into the file reserved
// first while no record went into it, and only the next one opens a new number.
TEST_F(FileWriter, ADeclarationPastTheLimitTakesTheFirstFreeNumber)
{
    const struct
    {
        const char *what;
        QList<int> counts; // records of the declarations 001, 002, ...
        QMap<QString, QStringList> files;
    } cases[] = {
        {"alone", {7891}, {{"MOD77007.001", {"CF001"}}}},
        {"after a declaration without rows", {0, 7891}, {{"MOD77007.001", {"CF002"}}}},
        {"two of them", {7891, 7892}, {{"MOD77007.001", {"CF001"}}, {"MOD77007.002", {"CF002"}}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        stageRun(c.counts);
        office.dialogs.clear();
        office.dialogs.answer(vbOK);
        ASSERT_TRUE(CREAFILEMOD770(context));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), c.files.keys());
        EXPECT_EQ(declarationsByFile(folder), c.files);
        EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM SUPPMAGNETICO")).toInt(), 0);
    }
}

// A declaration without rows shares the file of the next one, which alone passes the limit: the
// summary names that file for both, and no file that is not there.
TEST_F(FileWriter, TheSummaryNamesOnlyFilesThatAreThere)
{
    stage(QStringLiteral("001"), {});
    stage(QStringLiteral("002"), {{QLatin1Char('G'), 7891}});
    office.dialogs.answer(vbOK);
    ASSERT_TRUE(CREAFILEMOD770(context));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("MOD77007.001")});
    ASSERT_EQ(NOMEFILEAZIENDA.size(), 2);
    EXPECT_EQ(NOMEFILEAZIENDA[0].mid(5, 3), QStringLiteral("001"));
    EXPECT_EQ(NOMEFILEAZIENDA[0].mid(80), QStringLiteral("MOD77007.001"));
    EXPECT_EQ(NOMEFILEAZIENDA[1].mid(5, 3), QStringLiteral("002"));
    EXPECT_EQ(NOMEFILEAZIENDA[1].mid(80), QStringLiteral("MOD77007.001"));
    EXPECT_EQ(summaries, 1);
}

// The closing message names the kind of file written, into a folder as onto diskettes.
TEST_F(FileWriter, TheClosingMessageNamesTheKindOfFile)
{
    const struct
    {
        int exporting;
        QString heading;
    } cases[] = {
        {0, QStringLiteral("Generazione file per invio telematico terminato\r\r")},
        {1, QStringLiteral("Generazione file per esportazione dati terminato\r\r")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.exporting);
        SWESPORTAZIONE = c.exporting;
        forgetDeclarations();
        stage(QStringLiteral("001"), {{QLatin1Char('B'), 1}});
        office.dialogs.clear();
        office.dialogs.answer(vbOK);
        ASSERT_TRUE(CREAFILEMOD770(context));
        ASSERT_EQ(office.dialogs.shown().size(), 1);
        EXPECT_TRUE(office.dialogs.last().text.startsWith(c.heading))
            << office.dialogs.last().text.toStdString();
    }
}

// The names in the folder that a telematic file bears.
QStringList telematicNames(const QString &folder)
{
    QStringList names;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (isTelematicName(name))
            names << name;
    return names;
}

// A run killed as it writes, after its number is reserved and, over several files, after its first
// file is complete, leaves no file under a telematic name: the next run writes every declaration
// again. While the run lives its numbers stay its own; once it is dead the next run takes them
// again and clears what the dead one left.
TEST_F(FileWriter, ARunKilledAsItWritesLeavesNoFileUnderATelematicName)
{
    const struct
    {
        const char *what;
        QList<int> counts; // records of the declarations 001, 002, ..., each a file of its own
        double maxRecord;
        int pauseAt; // the writer's word the run is stopped at, from 1
    } cases[] = {
        {"one file, its number reserved", {5}, 7892, 1},
        // The third file is begun: the first is complete and the second has its rows.
        {"the third of three files", {5, 6, 7}, 10, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        MAXRECORD = c.maxRecord;
        const auto stageTheRun = [&] { stageRun(c.counts); };
        const auto names = [&](int first) {
            QStringList files;
            for (int n = first; n < first + c.counts.size(); ++n)
                files << QFileInfo(path(n)).fileName();
            return files;
        };
        stageTheRun();
        txtest::Child run([&](txtest::Child &child) {
            int words = 0;
            context.progress = [&](const QString &, const QString &, const QString &) {
                if (++words == c.pauseAt)
                    child.pause();
            };
            CREAFILEMOD770(context);
        });
        ASSERT_TRUE(run.waitForPause());
        EXPECT_EQ(telematicNames(folder), QStringList());

        // The run is alive: its numbers stay its own.
        office.dialogs.clear();
        office.dialogs.answer(vbOK);
        ASSERT_TRUE(CREAFILEMOD770(context));
        EXPECT_EQ(telematicNames(folder), names(c.counts.size() + 1));
        for (const QString &name : names(c.counts.size() + 1))
            QFile::remove(folder + name);

        run.kill();
        EXPECT_EQ(telematicNames(folder), QStringList());
        stageTheRun();
        office.dialogs.clear();
        office.dialogs.answer(vbOK);
        ASSERT_TRUE(CREAFILEMOD770(context));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), names(1));
        for (int n = 1; n <= c.counts.size(); ++n)
            EXPECT_EQ(txtest::readTelematicFile(path(n)).size(), c.counts[n - 1] + 2) << n;
    }
}

// The box that tells what a run that ended half-way left in the folder.
QString unfinishedRunBox(const QString &folder, const QStringList &removed,
                         const QStringList &kept = {})
{
    QString text = QStringLiteral("Attenzione !!!\r\rUna generazione di file nella cartella:\r\r") +
                   folder + QStringLiteral("\r\rsi e' interrotta prima del termine.");
    if (!removed.isEmpty())
        text += QStringLiteral("\r\rSono stati cancellati i suoi file:\r\r") +
                removed.join(QLatin1Char('\r')) +
                QStringLiteral("\r\rLe dichiarazioni che contenevano vanno generate di nuovo");
    if (!kept.isEmpty())
        text += QStringLiteral("\r\rImpossibile cancellare i suoi file:\r\r") +
                kept.join(QLatin1Char('\r')) +
                QStringLiteral("\r\rNessun file verra' creato nella cartella finche' non saranno "
                               "cancellati");
    return text;
}

// A run of three files killed as they take their names, after the first, the second or the last,
// left files whose declarations it never said it had written, and which it would write again:
// the next run, or txsend as it starts, removes them and says which, so that no declaration
// stands in two files, and the next run numbers its files from the first free number again.
TEST_F(FileWriter, ARunKilledAsItsFilesTakeTheirNamesLeavesNoDeclarationInTwoFiles)
{
    const QStringList all = {QStringLiteral("MOD77007.001"), QStringLiteral("MOD77007.002"),
                             QStringLiteral("MOD77007.003")};
    const QMap<QString, QStringList> eachOnce = {{all[0], {QStringLiteral("CF001")}},
                                                 {all[1], {QStringLiteral("CF002")}},
                                                 {all[2], {QStringLiteral("CF003")}}};
    const struct
    {
        const char *what;
        int named;    // the files that took their names before the kill
        bool nextRun; // a run follows, or txsend starts
    } cases[] = {
        {"the first named, then a run", 1, true},
        {"two named, then a run", 2, true},
        {"all three named, then a run", 3, true},
        {"the first named, then txsend starts", 1, false},
        {"all three named, then txsend starts", 3, false},
    };
    MAXRECORD = 10;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const auto stageTheRun = [&] { stageRun({5, 6, 7}); };
        stageTheRun();
        txtest::Child run([&](txtest::Child &child) {
            int named = 0;
            setFolderStepHook([&](FolderStep step, const QString &) {
                if (step == FolderStep::Named && ++named == c.named)
                    child.pause();
            });
            CREAFILEMOD770(context);
        });
        ASSERT_TRUE(run.waitForPause());
        ASSERT_EQ(telematicNames(folder), all.mid(0, c.named));
        run.kill();

        office.dialogs.clear();
        office.dialogs.answer(vbOK);
        if (c.nextRun) {
            stageTheRun();
            office.dialogs.answer(vbOK);
            ASSERT_TRUE(CREAFILEMOD770(context));
            ASSERT_EQ(office.dialogs.shown().size(), 2);
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), all);
            EXPECT_EQ(declarationsByFile(folder), eachOnce);
        } else {
            removeUnfinishedRun(QStringLiteral("txsend"));
            ASSERT_EQ(office.dialogs.shown().size(), 1);
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
        EXPECT_EQ(office.dialogs.shown().first().text,
                  unfinishedRunBox(folder, all.mid(0, c.named)));
        EXPECT_EQ(office.dialogs.shown().first().icon, vbExclamation);
    }
}

// On a folder that renames only by replacing, a file takes its name as a second link and its hidden
// name goes after: a run killed between the two leaves its reservation as a second name of its
// file. That is the run's own, not something planted: txsend's start rolls the run back and
// removes both names.
TEST_F(FileWriter, ARunKilledBetweenItsFilesTwoNamesIsRolledBackNotRefused)
{
    MAXRECORD = 10;
    stageRun({5, 6});
    txtest::Child run([&](txtest::Child &child) {
        setFolderStepHook([&](FolderStep step, const QString &) {
            if (step == FolderStep::Named) {
                // Where link() stood in for the rename: the hidden name not yet taken away.
                ASSERT_EQ(::link(QFile::encodeName(path(1)).constData(),
                                 QFile::encodeName(folder + QStringLiteral(".MOD77007.001.tmp"))
                                     .constData()),
                          0);
                child.pause();
            }
        });
        CREAFILEMOD770(context);
    });
    ASSERT_TRUE(run.waitForPause());
    run.kill();

    office.dialogs.answer(vbOK);
    removeUnfinishedRun(QStringLiteral("txsend"));
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().text,
              unfinishedRunBox(folder, {QStringLiteral("MOD77007.001")}));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                     QDir::NoDotAndDotDot),
              QStringList());
}

// A file of a run that ended half-way that cannot go (here a folder bears its name) stops every
// run in the folder, which writes nothing and keeps its staged rows, until it is gone.
TEST_F(FileWriter, AFileOfAnUnfinishedRunThatCannotGoStopsTheNextRuns)
{
    MAXRECORD = 10;
    for (int i = 0; i < 2; ++i)
        stage(QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')), {{QLatin1Char('G'), 5}});
    txtest::Child run([&](txtest::Child &child) {
        setFolderStepHook([&](FolderStep step, const QString &) {
            if (step == FolderStep::Named)
                child.pause();
        });
        CREAFILEMOD770(context);
    });
    ASSERT_TRUE(run.waitForPause());
    run.kill();
    ASSERT_TRUE(QFile::remove(path(1)));
    ASSERT_TRUE(QDir().mkpath(path(1) + QStringLiteral("/inside")));

    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        office.dialogs.clear();
        office.dialogs.answer(vbOK);
        EXPECT_FALSE(CREAFILEMOD770(context));
        ASSERT_EQ(office.dialogs.shown().size(), 1);
        EXPECT_EQ(office.dialogs.last().text,
                  unfinishedRunBox(folder, {}, {QStringLiteral("MOD77007.001")}));
        EXPECT_TRUE(QFileInfo(path(1)).isDir());
        EXPECT_EQ(telematicNames(folder), QStringList());
        EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM SUPPMAGNETICO")).toInt(),
                  10);
        EXPECT_EQ(summaries, 0);
    }

    ASSERT_TRUE(QDir(path(1)).removeRecursively());
    office.dialogs.clear();
    office.dialogs.answer(vbOK);
    ASSERT_TRUE(CREAFILEMOD770(context));
    EXPECT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(telematicNames(folder),
              QStringList({QStringLiteral("MOD77007.001"), QStringLiteral("MOD77007.002")}));
}

// Every name of the folder with what it bears: a plain file's bytes, a link's target, or its kind.
QMap<QString, QByteArray> folderState(const QString &folder)
{
    QMap<QString, QByteArray> state;
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QByteArray path = QFile::encodeName(folder + name);
        struct stat st;
        if (::lstat(path.constData(), &st) != 0) {
            state[name] = "gone";
        } else if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t n = ::readlink(path.constData(), target, sizeof target);
            state[name] = "link to " + QByteArray(target, int(std::max<ssize_t>(n, 0)));
        } else if (S_ISREG(st.st_mode)) {
            QFile f(folder + name);
            state[name] = f.open(QIODevice::ReadOnly) ? "file " + f.readAll() : "unreadable";
        } else {
            state[name] = S_ISFIFO(st.st_mode) ? "fifo" : S_ISDIR(st.st_mode) ? "folder" : "other";
        }
    }
    return state;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Something other than a plain file under the journal's or a reservation's hidden name (the
// folder is often a shared one) is never followed nor opened: txsend as it starts, a run as it
// starts and a run that meets it as it writes each name it and stop there, removing nothing in the
// folder and touching nothing outside it, a file elsewhere that names a telematic file included.
TEST_F(FileWriter, SomethingPlantedUnderAHiddenNameIsNamedAndNothingIsTouched)
{
    enum class Kind {
        LinkElsewhere,
        LinkToATelematicFile,
        LinkToNothing,
        HardLinkElsewhere,
        Fifo,
        Folder
    };
    enum class When { TxsendStarts, RunStarts, RunWrites };
    const struct
    {
        const char *what;
        Kind kind;
    } kinds[] = {
        {"a link to a file elsewhere", Kind::LinkElsewhere},
        {"a link to a telematic file of the folder", Kind::LinkToATelematicFile},
        {"a link to nothing", Kind::LinkToNothing},
        {"a second name of a file elsewhere", Kind::HardLinkElsewhere},
        {"a FIFO", Kind::Fifo},
        {"a folder", Kind::Folder},
    };
    const struct
    {
        const char *what;
        When when;
    } moments[] = {
        {"txsend starts", When::TxsendStarts},
        {"a run starts", When::RunStarts},
        {"a run writes", When::RunWrites},
    };
    // The run's files would be 002 and 003: the reservation is that of its second file.
    const QString hiddenNames[] = {QStringLiteral(".MOD77007.jnl"),
                                   QStringLiteral(".MOD77007.003.tmp")};
    const QString elsewhere = office.archive() + QStringLiteral("/elsewhere.txt");
    const QString nowhere = office.archive() + QStringLiteral("/nowhere.txt");
    const QByteArray elsewhereBytes = "MOD77007.009\nMOD77007.001\n";
    MAXRECORD = 10;
    for (const auto &k : kinds)
        for (const auto &m : moments)
            for (const QString &name : hiddenNames) {
                SCOPED_TRACE(std::string(k.what) + " as " + name.toStdString() + " when " + m.what);
                QDir(folder).removeRecursively();
                QDir().mkpath(folder);
                writeFile(elsewhere, elsewhereBytes);
                writeFile(path(1), "old file 001");
                writeFile(path(9), "old file 009");
                stageRun({5, 5});
                const QByteArray planted = QFile::encodeName(folder + name);
                const auto plant = [&] {
                    switch (k.kind) {
                    case Kind::LinkElsewhere:
                        ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(),
                                            planted.constData()),
                                  0);
                        break;
                    case Kind::LinkToATelematicFile:
                        ASSERT_EQ(::symlink("MOD77007.009", planted.constData()), 0);
                        break;
                    case Kind::LinkToNothing:
                        ASSERT_EQ(
                            ::symlink(QFile::encodeName(nowhere).constData(), planted.constData()),
                            0);
                        break;
                    case Kind::HardLinkElsewhere:
                        ASSERT_EQ(
                            ::link(QFile::encodeName(elsewhere).constData(), planted.constData()),
                            0);
                        break;
                    case Kind::Fifo:
                        ASSERT_EQ(::mkfifo(planted.constData(), 0666), 0);
                        break;
                    case Kind::Folder:
                        ASSERT_TRUE(QDir().mkpath(folder + name));
                        break;
                    }
                };
                QMap<QString, QByteArray> before;
                if (m.when == When::RunWrites) {
                    // After the first file's number is reserved, before the second's.
                    context.progress = [&](const QString &, const QString &, const QString &) {
                        if (before.isEmpty()) {
                            plant();
                            before = folderState(folder);
                            before.remove(QStringLiteral(".MOD77007.002.tmp"));
                        }
                    };
                } else {
                    plant();
                    before = folderState(folder);
                }
                office.dialogs.clear();
                office.dialogs.answer(vbOK);
                summaries = 0;
                if (m.when == When::TxsendStarts)
                    removeUnfinishedRun(QStringLiteral("txsend"));
                else
                    EXPECT_FALSE(CREAFILEMOD770(context));
                context.progress = nullptr;

                EXPECT_EQ(office.dialogs.shown().size(), 1);
                if (!office.dialogs.shown().isEmpty()) {
                    EXPECT_EQ(office.dialogs.last().text, plantedBox(folder, name));
                    EXPECT_EQ(office.dialogs.last().icon, vbExclamation);
                }
                EXPECT_EQ(folderState(folder), before);
                EXPECT_EQ(contents(elsewhere), elsewhereBytes);
                EXPECT_FALSE(QFileInfo::exists(nowhere));
                EXPECT_EQ(
                    DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM SUPPMAGNETICO")).toInt(),
                    10);
                EXPECT_EQ(summaries, 0);
            }
}

// A folder that lets files be written but not removed keeps a finished run's journal: emptied and
// synced before it was let go, it names no file, so txsend's next start removes nothing and tells
// of no unfinished run but names the journal it cannot remove, and the next run writes beside it.
// Once the folder lets it go, the next start removes it without a word.
TEST_F(FileWriter, AFinishedRunsJournalThatCannotGoNamesNoFile)
{
    setJournalRemoval([](const QString &) { return false; });
    const auto restore = qScopeGuard([] { setJournalRemoval(nullptr); });
    const QString journal = folder + QStringLiteral(".MOD77007.jnl");
    const QStringList three = {QStringLiteral("MOD77007.001"), QStringLiteral("MOD77007.002"),
                               QStringLiteral("MOD77007.003")};
    MAXRECORD = 10;
    stageRun({5, 6, 7});
    office.dialogs.answer(vbOK);
    ASSERT_TRUE(CREAFILEMOD770(context));
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    ASSERT_EQ(telematicNames(folder), three);
    EXPECT_TRUE(QFileInfo(journal).isFile());

    office.dialogs.clear();
    office.dialogs.answer(vbOK);
    removeUnfinishedRun(QStringLiteral("txsend"));
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().text,
              QStringLiteral("Attenzione !!!\r\rImpossibile cancellare il file ") + journal +
                  QStringLiteral("\r\rE' il file nascosto del programma (il nome inizia con un "
                                 "punto) che annota i file di una generazione in corso, per "
                                 "cancellarli se si interrompe. E' stato svuotato e non nomina "
                                 "piu' alcun file: ridare il permesso di scrivere nella cartella "
                                 "che lo contiene, e il programma lo cancellera' al prossimo "
                                 "avvio.\r\rVerificare la cartella di destinazione"));
    txtest::boxScreenshot(office.dialogs.last().title, office.dialogs.last().text,
                          office.dialogs.last().icon, QStringLiteral("send_unremovable_journal"));
    EXPECT_EQ(telematicNames(folder), three);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(txtest::readTelematicFile(path(n)).size(), 4 + n + 2) << n;

    stageRun({5});
    office.dialogs.clear();
    office.dialogs.answer(vbOK);
    ASSERT_TRUE(CREAFILEMOD770(context));
    EXPECT_EQ(office.dialogs.shown().size(), 1);
    const QStringList four = three + QStringList{QStringLiteral("MOD77007.004")};
    EXPECT_EQ(telematicNames(folder), four);

    // The folder lets it go again: the next start removes it, as the box says, and nothing else.
    setJournalRemoval(nullptr);
    office.dialogs.clear();
    removeUnfinishedRun(QStringLiteral("txsend"));
    EXPECT_TRUE(office.dialogs.shown().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_EQ(telematicNames(folder), four);
}

// Root passes over a file's permissions: the code gives that up for the rest of the process, as a
// clerk's account has no such power.
void withoutPermissionOverride()
{
    if (::geteuid() != 0)
        return;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    ASSERT_EQ(::syscall(SYS_capget, &header, data), 0);
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        data[cap / 32].effective &= ~(1u << (cap % 32));
    ASSERT_EQ(::syscall(SYS_capset, &header, data), 0);
}

// A journal that cannot be read may name the files of a run that ended half-way: a run writes
// nothing and names the journal, not a telematic file, and so does txsend as it starts; neither
// removes a file.
TEST_F(FileWriter, AJournalThatCannotBeReadIsNamed)
{
    const QString journal = folder + QStringLiteral(".MOD77007.jnl");
    writeFile(journal, "MOD77007.001\n");
    writeFile(path(1), "old file 001");
    ASSERT_TRUE(QFile::setPermissions(journal, {}));
    stageRun({5});
    const struct
    {
        const char *what;
        bool run; // a run, or txsend as it starts
        const char *advice;
    } cases[] = {
        {"a run", true, "Verificare la cartella di destinazione e ripetere l'operazione"},
        {"txsend starts", false, "Verificare la cartella di destinazione"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QMap<QString, QByteArray> before = folderState(folder);
        const txtest::ChildResult child = txtest::runInChild(
            [&] {
                withoutPermissionOverride();
                if (c.run)
                    EXPECT_FALSE(CREAFILEMOD770(context));
                else
                    removeUnfinishedRun(QStringLiteral("txsend"));
            },
            {vbOK});
        ASSERT_TRUE(child.returned);
        EXPECT_EQ(child.failures.toStdString(), "");
        ASSERT_EQ(child.boxes.size(), 1);
        EXPECT_EQ(child.boxes[0].text,
                  QStringLiteral("Attenzione !!!\r\rImpossibile leggere il file ") + journal +
                      QStringLiteral("\r\rE' il file nascosto del programma (il nome inizia con "
                                     "un punto) che annota i file di una generazione in corso, "
                                     "per cancellarli se si interrompe. Puo' contenere i nomi dei "
                                     "file di una generazione interrotta: non cancellarlo, ma "
                                     "ridare il permesso di leggerlo e di scriverlo.\r\r") +
                      QString::fromLatin1(c.advice));
        EXPECT_EQ(folderState(folder), before);
        EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM SUPPMAGNETICO")).toInt(), 5);
    }
}

// Two runs that start together beside the reservation a dead run left each take a number of
// their own and each keeps its file: the reservation goes only under its lock, which the run
// removing it holds, so the other run passes over the number instead of holding a file about to
// go; the first run ends before the second, which then finds the staged rows gone.
TEST_F(FileWriter, TwoRunsBesideADeadReservationTakeNumbersOfTheirOwn)
{
    QFile dead(folder + QStringLiteral(".MOD77007.001.tmp"));
    ASSERT_TRUE(dead.open(QIODevice::WriteOnly));
    dead.close();
    stage(QStringLiteral("001"), {{QLatin1Char('G'), 5}});
    txtest::Child first(
        [&](txtest::Child &child) {
            setFolderStepHook([&](FolderStep step, const QString &) {
                if (step == FolderStep::RemovingDeadReservation)
                    child.pause();
            });
            EXPECT_TRUE(CREAFILEMOD770(context));
        },
        {vbOK});
    ASSERT_TRUE(first.waitForPause());
    txtest::Child second(
        [&](txtest::Child &child) {
            int words = 0;
            context.progress = [&](const QString &, const QString &, const QString &) {
                if (++words == 1)
                    child.pause();
            };
            EXPECT_TRUE(CREAFILEMOD770(context));
        },
        {vbOK});
    ASSERT_TRUE(second.waitForPause());
    first.resume();
    const txtest::ChildResult a = first.finish();
    second.resume();
    const txtest::ChildResult b = second.finish();
    EXPECT_TRUE(a.returned);
    EXPECT_TRUE(b.returned);
    EXPECT_EQ(a.failures.toStdString() + b.failures.toStdString(), "");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("MOD77007.001"), QStringLiteral("MOD77007.002")}));
    EXPECT_EQ(txtest::readTelematicFile(path(1)).size(), 7);
    EXPECT_EQ(txtest::readTelematicFile(path(2)).size(), 2);
}

// A file that takes a reserved name while the run writes keeps it: the run stops as after a failed
// write, the files of the run already named go, and the staged rows stay.
TEST_F(FileWriter, AFileUnderAReservedNameIsNeverReplaced)
{
    const struct
    {
        const char *what;
        QList<int> counts; // records of the declarations 001, 002, ...
        double maxRecord;
        int taken; // the number another program writes a file under
    } cases[] = {
        {"one file", {5}, 7892, 1},
        {"the second of two files", {5, 6}, 10, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        stageRun(c.counts);
        MAXRECORD = c.maxRecord;
        const QString taken = QFileInfo(path(c.taken)).fileName();
        context.progress = [&](const QString &, const QString &, const QString &step) {
            if (step != QStringLiteral("File ") + taken)
                return;
            QFile other(path(c.taken));
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
            other.write("other file");
        };
        office.dialogs.clear();
        office.dialogs.answer(vbOK);
        EXPECT_FALSE(CREAFILEMOD770(context));
        context.progress = nullptr;
        ASSERT_EQ(office.dialogs.shown().size(), 1);
        EXPECT_EQ(office.dialogs.last().text,
                  QStringLiteral("Attenzione !!!\r\rImpossibile scrivere il file ") +
                      path(c.taken) +
                      QStringLiteral("\r\rVerificare la cartella di destinazione e ripetere "
                                     "l'operazione"));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{taken});
        QFile other(path(c.taken));
        ASSERT_TRUE(other.open(QIODevice::ReadOnly));
        EXPECT_EQ(other.readAll(), QByteArrayLiteral("other file"));
        EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM SUPPMAGNETICO")).toInt(),
                  std::accumulate(c.counts.begin(), c.counts.end(), 0));
    }
}

TEST_F(FileWriter, ExhaustedNumberingWritesNothing)
{
    for (int n = 1; n <= 999; ++n) {
        QFile f(path(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    stage(QStringLiteral("001"), {{QLatin1Char('B'), 1}});
    PRIMOFILELIBERO = 999;
    NUMEROFILELIBERO = 999;
    office.dialogs.answer(vbOK);
    office.dialogs.answer(vbOK);
    ASSERT_TRUE(CREAFILEMOD770(context));
    const QList<txtest::Box> &boxes = office.dialogs.shown();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("Attenzione !!!\r\rNumerazione esaurita per nomi file 770/2007 "
                             "presenti nella cartella:\r\r") +
                  folder.toUpper() +
                  QStringLiteral("\r\rVerranno creati solo i file 'MOD77007.NNN' con eventuali "
                                 "sequenze\rlibere comprese tra 999 e 999\r\rProcedere alla "
                                 "cancellazione dei file non utilizzati oppure spostarli in "
                                 "un'altra cartella\r\rRipetere l'operazione per le aziende che "
                                 "non sono incluse nella lista dei file generati\rstampata al "
                                 "termine di questa operazione\r"));
    EXPECT_EQ(QFileInfo(path(1)).size(), 1);
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM SUPPMAGNETICO")).toInt(), 0);
}

TEST_F(FileWriter, FolderThatRefusesFilesKeepsTheStagedRows)
{
    stage(QStringLiteral("001"), {{QLatin1Char('B'), 1}});
    DIRDESTINAZIONE = folder + QStringLiteral("removed/");
    office.dialogs.answer(vbOK);
    EXPECT_FALSE(CREAFILEMOD770(context));
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().text,
              QStringLiteral("Attenzione !!!\r\rImpossibile scrivere il file ") + DIRDESTINAZIONE +
                  QStringLiteral("MOD77007.001\r\rVerificare la cartella di destinazione e "
                                 "ripetere l'operazione"));
    EXPECT_EQ(office.dialogs.last().icon, vbCritical);
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM SUPPMAGNETICO")).toInt(), 1);
    EXPECT_EQ(summaries, 0);
}

// A disk that fills up, simulated by a limit on the size of a file: the run leaves no file, whole
// or partial, under a telematic name, keeps the files that were there and keeps the staged rows.
TEST_F(FileWriter, AFailedWriteLeavesNoFileUnderATelematicName)
{
    const struct
    {
        const char *what;
        QList<int> counts; // records of the declarations 001, 002, ...
        double maxRecord;  // records allowed in a file
        rlim_t limit;      // bytes a file may reach
        int failingNumber; // the file the message names
    } cases[] = {
        {"one file", {100}, 7892, 100000, 2},
        // The first file is complete when the second fails: it goes too, or the next run would
        // send its declarations twice.
        {"the second of two files", {10, 50}, 60, 50000, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QFile old(path(1));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old file");
        old.close();
        stageRun(c.counts);
        const int total = std::accumulate(c.counts.begin(), c.counts.end(), 0);
        MAXRECORD = c.maxRecord;
        summaries = 0;

        bool result = true;
        const txtest::ChildResult child = txtest::runInChild(
            [&] {
                ::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{c.limit, c.limit};
                ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
                result = CREAFILEMOD770(context);
                EXPECT_FALSE(result);
                EXPECT_EQ(summaries, 0);
            },
            {vbOK});
        ASSERT_TRUE(child.returned);
        ASSERT_EQ(child.boxes.size(), 1);
        EXPECT_EQ(child.boxes[0].text,
                  QStringLiteral("Attenzione !!!\r\rImpossibile scrivere il file ") +
                      path(c.failingNumber) +
                      QStringLiteral("\r\rVerificare la cartella di destinazione e ripetere "
                                     "l'operazione"));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("MOD77007.001")});
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArrayLiteral("old file"));
        old.close();
        EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM SUPPMAGNETICO")).toInt(),
                  total);

        // Once there is room, the next run takes the numbers the failed one left free.
        office.dialogs.clear();
        office.dialogs.answer(vbOK);
        ASSERT_TRUE(CREAFILEMOD770(context));
        EXPECT_EQ(txtest::readTelematicFile(path(2)).size(), c.counts.first() + 2);
    }
}

} // namespace

// Over several files each declaration's rows are read as its file is written: a row deleted
// meanwhile stops the run with the engine's error, whether the rows were staged one after another
// or scattered among other declarations' rows.
TEST_F(FileWriter, ARowDeletedWhileTheFilesAreWrittenStopsTheRun)
{
    const struct
    {
        const char *what;
        bool scattered; // the second declaration's rows staged between the first one's
        int deleted;    // running number of the first declaration's row deleted
    } cases[] = {
        {"first of rows in sequence", false, 1}, {"middle of rows in sequence", false, 3},
        {"last of rows in sequence", false, 5},  {"first of scattered rows", true, 1},
        {"middle of scattered rows", true, 3},   {"last of scattered rows", true, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DATABASE.execute(QStringLiteral("DELETE FROM SUPPMAGNETICO"));
        forgetDeclarations();
        if (c.scattered) {
            for (int i = 0; i < 5; ++i) {
                stageOne(QStringLiteral("001"), i + 1);
                stageOne(QStringLiteral("002"), i + 1);
            }
        } else {
            for (const char *code : {"001", "002"})
                for (int i = 0; i < 5; ++i)
                    stageOne(QString::fromLatin1(code), i + 1);
        }
        NRECORDAZIENDA = {5, 5};
        MAXRECORD = 8;
        bool deleted = false;
        context.progress = [&](const QString &, const QString &, const QString &step) {
            if (deleted || !step.startsWith(QStringLiteral("File ")))
                return;
            deleted = true;
            DATABASE.execute(
                QStringLiteral("DELETE FROM SUPPMAGNETICO WHERE CODAZI = ? AND SERVIZIO = ?"),
                {QStringLiteral("001"),
                 QStringLiteral("%1").arg(c.deleted, 20, 10, QLatin1Char('0'))});
        };
        try {
            CREAFILEMOD770(context);
            ADD_FAILURE() << "no error";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.number(), db::ErrRecordDeleted);
        }
        EXPECT_TRUE(deleted);
        context.progress = nullptr;
    }
}

// One file takes every staged row in the order of declarations and running numbers, whether the
// rows were staged in that order, backwards, or between another declaration's rows, and however
// long a declaration's run of rows is.
TEST_F(FileWriter, OneFileTakesRowsInOrderWhereverTheyWereStaged)
{
    const QString cfd[] = {QStringLiteral("CF001").leftJustified(16),
                           QStringLiteral("CF002").leftJustified(16),
                           QStringLiteral("CF003").leftJustified(16)};
    for (int d = 0; d < 3; ++d)
        context.declarations << QStringLiteral("00%1 ").arg(d + 1) + cfd[d] +
                                    QStringLiteral(" DITTA 00%1").arg(d + 1);
    const int rows = 600;
    NRECORDAZIENDA = {double(rows), double(rows), double(rows)};
    MODULIAZIENDA << QStringLiteral("NNNNN") << QStringLiteral("NNNNN") << QStringLiteral("NNNNN");
    db::Transaction t(DATABASE);
    auto add = [&](int d, int servizio) {
        txtest::addRow(
            QStringLiteral("SUPPMAGNETICO"),
            {{"CODAZI", QStringLiteral("00%1").arg(d + 1)},
             {"CFD", cfd[d]},
             {"SERVIZIO", QStringLiteral("%1").arg(servizio, 20, 10, QLatin1Char('0'))},
             {"CAMPO", (QStringLiteral("G%1-%2").arg(d + 1).arg(servizio, 4, 10, QLatin1Char('0')))
                               .leftJustified(1897) +
                           QStringLiteral("A")}});
    };
    // Declaration 001 backwards, each row followed by one of 002; then 003 in one run.
    for (int i = 0; i < rows; ++i) {
        add(0, rows - i);
        add(1, i + 1);
    }
    for (int i = 0; i < rows; ++i)
        add(2, i + 1);
    t.commit();
    office.dialogs.answer(vbOK);
    ASSERT_TRUE(CREAFILEMOD770(context));
    const QStringList records = txtest::readTelematicFile(path(1));
    ASSERT_EQ(records.size(), 2 + 3 * rows);
    for (int d = 0; d < 3; ++d)
        for (int i = 0; i < rows; ++i)
            ASSERT_EQ(field(records[1 + d * rows + i], 1, 7),
                      QStringLiteral("G%1-%2").arg(d + 1).arg(i + 1, 4, 10, QLatin1Char('0')))
                << d << " " << i;
}
