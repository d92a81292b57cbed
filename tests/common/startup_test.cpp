#include "common.h"
#include "platform/dialogs.h"
#include "platform/instance.h"
#include "platform/registry.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_archive.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
using txtest::ChildResult;
using txtest::runInChild;
using txtest::TempArchive;

namespace {

QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

const QString kM1Title = QStringLiteral("Controllo procedura 770/2007 Semplificato");
const QString kM1Text =
    QStringLiteral("Non trovata procedura Mirvalo\r\rContattare Veldorant Servizi");
const QString kM2Title = QStringLiteral(" Gestione Modello 770/2007 (Semplificato) - ");

TEST(Startup, MissingArchiveValueEndsWithM1AndTouchesNothing)
{
    struct Case
    {
        const char *name;
        bool withSettings;
        bool listValue; // a value of another type reads as missing
    };
    for (const Case &c :
         {Case{"no settings file", false, false}, Case{"value of another type", true, true}}) {
        SCOPED_TRACE(c.name);
        TempArchive office(TempArchive::Options{true, c.withSettings, true});
        if (c.listValue) {
            QFile f(office.settingsFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[General]\nPERCORSOARCHIVI=a, b\n");
            f.close();
        }
        const ChildResult r = runInChild([] { CONTROLLOPROCEDURA(); }, {vbOK});
        EXPECT_TRUE(r.ended);
        ASSERT_EQ(r.boxes.size(), 1);
        EXPECT_EQ(r.boxes[0].title, kM1Title);
        EXPECT_EQ(r.boxes[0].text, kM1Text);
        EXPECT_EQ(r.boxes[0].icon, vbCritical);
        EXPECT_EQ(r.boxes[0].buttons, vbOKOnly);
        EXPECT_FALSE(QFile::exists(office.yearDatabase()));
    }
}

TEST(Startup, MissingTemplateEndsWithM2EvenWhenTheYearDatabaseExists)
{
    TempArchive office(TempArchive::Options{false, true, true});
    QFile year(office.yearDatabase());
    ASSERT_TRUE(year.open(QIODevice::WriteOnly));
    year.close();
    const ChildResult r = runInChild([] { CONTROLLOPROCEDURA(); }, {vbOK});
    EXPECT_TRUE(r.ended);
    ASSERT_EQ(r.boxes.size(), 1);
    EXPECT_EQ(r.boxes[0].title, kM2Title);
    EXPECT_EQ(r.boxes[0].text, QStringLiteral("Attenzione !!!!\rNon esiste file ") +
                                   office.archive() + QStringLiteral("/SQXQXXXX.MDB\r") +
                                   QStringLiteral("Contattare la Veldorant servizi"));
    EXPECT_EQ(r.boxes[0].icon, vbCritical);
}

TEST(Startup, ArchiveFolderThatDoesNotExistEndsWithM2)
{
    TempArchive office;
    office.setSetting(QStringLiteral("PERCORSOARCHIVI"), office.root() + QStringLiteral("/none"));
    const ChildResult r = runInChild([] { CONTROLLOPROCEDURA(); }, {vbOK});
    EXPECT_TRUE(r.ended);
    ASSERT_EQ(r.boxes.size(), 1);
    EXPECT_EQ(r.boxes[0].title, kM2Title);
    EXPECT_FALSE(QDir(office.root() + QStringLiteral("/none")).exists());
}

TEST(Startup, CopiesTheTemplateOnceAndSetsThePaths)
{
    TempArchive office;
    CONTROLLOPROCEDURA();
    EXPECT_TRUE(office.dialogs.shown().isEmpty());
    EXPECT_EQ(DIRARCHIVI, office.archive());
    EXPECT_EQ(DIRPROGRAMMI, office.programs());
    EXPECT_EQ(FILEDATABASE, office.archive() + QStringLiteral("/Z7702007.MDB"));
    EXPECT_EQ(FILESFONDO, office.archive() + QStringLiteral("/SFONDOE.JPG"));
    EXPECT_EQ(DIRMODULI, office.programs() + QStringLiteral("/MODULI770"));
    ASSERT_TRUE(QFile::exists(office.yearDatabase()));
    EXPECT_EQ(digest(office.yearDatabase()), digest(office.templatePath()))
        << "the year database is the template byte for byte";

    // Data entered since then survive the next start.
    APRIDATABASE();
    DATABASE.execute(QStringLiteral("INSERT INTO RELEASE (RELEASE) VALUES (?)"), {7});
    CHIUDIDATABASE();
    CONTROLLOPROCEDURA();
    APRIDATABASE();
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT RELEASE FROM RELEASE")).toInt(), 7);
    const QStringList left = QDir(office.archive()).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : left)
        EXPECT_FALSE(name.endsWith(QLatin1String(".tmp"))) << name.toStdString();
}

TEST(Startup, PathsAreUsedAsConfigured)
{
    TempArchive office(TempArchive::Options{true, true, false});
    office.setSetting(QStringLiteral("PERCORSOARCHIVI"), office.archive() + QStringLiteral("/"));
    CONTROLLOPROCEDURA();
    EXPECT_EQ(DIRPROGRAMMI, QString());
    EXPECT_EQ(DIRMODULI, QStringLiteral("/MODULI770"));
    EXPECT_EQ(FILEDATABASE, office.archive() + QStringLiteral("//Z7702007.MDB"));
    EXPECT_TRUE(QFile::exists(office.yearDatabase()));
}

TEST(Startup, FailedCopyLeavesNoHalfDatabaseAndSaysSo)
{
    // A folder standing where the year database belongs: the copy cannot be put in place.
    TempArchive office;
    ASSERT_TRUE(QDir().mkpath(office.yearDatabase()));
    const ChildResult r = runInChild([] { CONTROLLOPROCEDURA(); }, {vbOK});
    EXPECT_TRUE(r.ended);
    ASSERT_EQ(r.boxes.size(), 1);
    EXPECT_EQ(r.boxes[0].title, kM2Title);
    EXPECT_TRUE(r.boxes[0].text.contains(office.yearDatabase()));
    EXPECT_EQ(r.boxes[0].icon, vbCritical);
    EXPECT_TRUE(QFileInfo(office.yearDatabase()).isDir());
    EXPECT_EQ(QDir(office.archive()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"SQXQXXXX.MDB"}))
        << "no half-written copy is left behind";
}

TEST(Startup, SecondInstanceEndsSilently)
{
    TempArchive office;
    setAppTitle(QStringLiteral("txstartuptest"));
    // The first instance runs in a process of its own until the test lets it go.
    int release[2];
    ASSERT_EQ(::pipe(release), 0);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t first = ::fork();
    if (first == 0) {
        ::close(release[1]);
        claimInstance();
        char c = 1;
        [[maybe_unused]] auto w = ::write(ready[1], &c, 1);
        [[maybe_unused]] auto r = ::read(release[0], &c, 1);
        std::_Exit(0);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);

    const ChildResult r = runInChild([] { CONTROLLOPROCEDURA(); });
    EXPECT_TRUE(r.ended) << "returned " << r.returned << " exit " << r.exitCode;
    EXPECT_TRUE(r.boxes.isEmpty());
    EXPECT_FALSE(QFile::exists(office.yearDatabase())) << "it ends before any file is touched";

    ::close(release[1]);
    ::waitpid(first, nullptr, 0);
    setAppTitle(QString());
}

TEST(Startup, FileExistsOnlyForReadableFiles)
{
    TempArchive office;
    const QString file = office.archive() + QStringLiteral("/file.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("abc");
    f.close();
    EXPECT_TRUE(ESISTEFILE(file));
    EXPECT_FALSE(ESISTEFILE(office.archive()));
    EXPECT_FALSE(ESISTEFILE(office.archive() + QStringLiteral("/none")));
    EXPECT_FALSE(ESISTEFILE(QString()));
    EXPECT_EQ(QFileInfo(file).size(), 3);
}

TEST(Registry, ReadsTextValuesOnly)
{
    TempArchive office;
    const QString key = QStringLiteral("SOFTWARE\\VELDORANT\\MIRVALO");
    EXPECT_EQ(LEGGIREGISTRO(HKEY_CURRENT_USER, key, QStringLiteral("PERCORSOARCHIVI")),
              office.archive());
    EXPECT_EQ(LEGGIREGISTRO(HKEY_CURRENT_USER, key, QStringLiteral("NONE")), QString());
    EXPECT_EQ(LEGGIREGISTRO(HKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\OTHER\\KEY"),
                            QStringLiteral("PERCORSOARCHIVI")),
              QString());
    office.setSetting(QStringLiteral("SPAZI"), QStringLiteral(" /con spazi "));
    EXPECT_EQ(LEGGIREGISTRO(HKEY_CURRENT_USER, key, QStringLiteral("SPAZI")),
              QStringLiteral(" /con spazi "));
}

} // namespace
