#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

// The compaction of the year database. The database keeps a valid copy under its own name at
// every moment: the compacted copy is written beside it and checked, the old file is copied to
// its backup name while it still answers to its own, and the checked copy then takes the name in
// one atomic rename. The exclusive hold on the database lasts from
// before the copy until the end, so no program can write into the file that becomes the backup.

class CompactionError : public std::runtime_error
{
public:
    CompactionError(int number, const QString &description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description)
    {}
    int number() const { return number_; }
    const QString &description() const { return description_; }

private:
    int number_;
    QString description_;
};

// The file work of a compaction, each step failing with a CompactionError (or the engine's
// DbError) that carries its number and description.
class CompactionFiles
{
public:
    virtual ~CompactionFiles() = default;
    virtual void remove(const QString &path);
    virtual void compact(const QString &source, const QString &target);
    // Makes the backup hold the database's present contents, leaving the database in place.
    virtual void keepBackup(const QString &database, const QString &backup);
    // Puts the file in the place of the database in one step.
    virtual void replace(const QString &file, const QString &database);
};

class Compaction
{
public:
    explicit Compaction(const QString &databasePath, CompactionFiles *files = nullptr);

    // The compacted copy ("mdb" + year + ".MDB") and the backup (the name with "BAK" in place of
    // its last three characters) beside the database.
    QString copyPath() const { return copy; }
    QString backupPath() const { return backup; }

    // True while some program holds the database open.
    bool inUse() const;
    // Opens the database exclusively into DATABASE and keeps it so until release().
    void hold();
    // Compacts and puts the compacted database in place; false when the engine left no copy
    // (nothing has changed then).
    bool run();
    // Lets the database go (CHIUDIDATABASE); errors are ignored.
    void release();

private:
    void verifyCopy();
    // The compacted copy and the files the engine keeps beside it while it writes it.
    QStringList copyFiles() const;
    // Removes them, whatever stands in the way of one.
    void removeCopyNow() noexcept;

    QString database, copy, backup;
    CompactionFiles *files;
};
