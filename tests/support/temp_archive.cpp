/*
 * Gives a test its own archive, programs and configuration folders and points the user settings at
 * them. The constructor redirects the settings before it writes any, and openYearDatabase later
 * copies the template to the year database, sets the shared paths and opens it. The shared state
 * is reset at both ends, so one test's paths do not reach the next.
 */
#include "temp_archive.h"

#include "common.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

namespace txtest {

TempArchive::TempArchive() : TempArchive(Options{}) {}

TempArchive::TempArchive(const Options &options)
{
    resetSharedState();
    archiveDir = dir.filePath(QStringLiteral("archivio"));
    programsDir = dir.filePath(QStringLiteral("programmi"));
    configDir = dir.filePath(QStringLiteral("config"));
    QDir().mkpath(archiveDir);
    QDir().mkpath(programsDir);
    QDir().mkpath(configDir);
    qputenv("XDG_CONFIG_HOME", configDir.toUtf8());
    // QSettings works out its default path once per process, so the variable alone would not move
    // a second archive; setPath does, for objects created afterwards.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configDir);
    if (options.withTemplate) {
        EXPECT_TRUE(QFile::copy(QStringLiteral(TX_TEMPLATE_FILE), templatePath()))
            << "the template database is not built: " << TX_TEMPLATE_FILE;
        // QFile::copy carries the permissions over, so a read-only template would give a read-only
        // copy, and a year database copied from that would be read-only too.
        QFile::setPermissions(templatePath(),
                              QFile::permissions(templatePath()) | QFileDevice::WriteOwner);
    }
    if (options.withSettings) {
        setSetting(QStringLiteral("PERCORSOARCHIVI"), archiveDir);
        if (options.withProgramsValue)
            setSetting(QStringLiteral("PERCORSOPROGRAMMI"), programsDir);
    }
}

TempArchive::~TempArchive()
{
    CHIUDIDATABASE();
    resetSharedState();
}

QString TempArchive::settingsFile() const
{
    // Has to match the organization and application names given to QSettings in setSetting and
    // removeSetting.
    return configDir + QStringLiteral("/VELDORANT/MIRVALO.conf");
}

QString TempArchive::templatePath() const
{
    return archiveDir + QStringLiteral("/SQXQXXXX.MDB");
}

QString TempArchive::yearDatabase() const
{
    return archiveDir + QStringLiteral("/Z7702007.MDB");
}

void TempArchive::setSetting(const QString &name, const QString &value)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("VELDORANT"),
                QStringLiteral("MIRVALO"));
    s.setValue(name, value);
    s.sync();
}

void TempArchive::removeSetting(const QString &name)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("VELDORANT"),
                QStringLiteral("MIRVALO"));
    s.remove(name);
    s.sync();
}

void TempArchive::openYearDatabase()
{
    // A year database already there is kept with its rows, so a second call reopens it.
    if (!QFile::exists(yearDatabase())) {
        ASSERT_TRUE(QFile::copy(templatePath(), yearDatabase()));
    }
    // APRIDATABASE takes no arguments, so the shared paths are set first.
    DIRARCHIVI = archiveDir;
    DIRPROGRAMMI = programsDir;
    FILEDATABASE = yearDatabase();
    APRIDATABASE();
}

void TempArchive::runElsewhere(const QString &sql, const QVariantList &params) const
{
    db::Database other = db::Database::open(yearDatabase());
    other.execute(sql, params);
    other.close();
}

} // namespace txtest
