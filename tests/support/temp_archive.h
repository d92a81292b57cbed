#pragma once

#include "scripted_dialogs.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <memory>

namespace txtest {

// A fresh office for one test: an archive folder holding a copy of the built template, a programs
// folder, and the settings file pointed at both. The shared state of the common library is reset
// when it is made and when it goes.
class TempArchive
{
public:
    struct Options
    {
        bool withTemplate = true;
        bool withSettings = true;
        bool withProgramsValue = true;
    };
    TempArchive();
    explicit TempArchive(const Options &options);
    ~TempArchive();

    QString root() const { return dir.path(); }
    QString archive() const { return archiveDir; }
    QString programs() const { return programsDir; }
    QString configHome() const { return configDir; }
    QString settingsFile() const;
    QString templatePath() const;
    QString yearDatabase() const;

    // Writes a value into the settings file (the registry of the Windows version).
    void setSetting(const QString &name, const QString &value);
    void removeSetting(const QString &name);

    // Makes the year database from the template and opens it as DATABASE.
    void openYearDatabase();
    // Runs a statement on the year database through a connection of its own, as another
    // workstation would.
    void runElsewhere(const QString &sql, const QVariantList &params = {}) const;

    ScriptedDialogs dialogs;

private:
    QTemporaryDir dir;
    QString archiveDir, programsDir, configDir;
};

} // namespace txtest
