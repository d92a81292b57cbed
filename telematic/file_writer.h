#pragma once

// Records A and Z, the row writer, the numbering of the telematic files and the folder writer
// that distributes whole declarations over files of at most MAXRECORD records.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// What the writers read of the generation window and what they do to it.
struct FileWriterContext
{
    QStringList declarations; // the lines of the chosen declarations, in run order
    QString senderCode = QStringLiteral("000");     // the sender's code in the registry
    QString presentingCode = QStringLiteral("000"); // the presenting company's code
    QString presentingCfd;                          // its fiscal code
    QString caption;                                // title of the messages
    // The progress labels: the declaration (two lines) and the step.
    std::function<void(const QString &, const QString &, const QString &)> progress;
    // Hides the progress frame and empties the list of chosen declarations.
    std::function<void()> closeProgress;
    // Prints the summary of the new files.
    std::function<void()> printSummary;
};

void AZZERATIPORECTOT();
// The row writer's count and record: counts the staged record `campo` by its type and gives the
// line to write (RECORDCORRENTE).
QString SCRIVI_RECORD_ALTRI(const QString &campo);

// One item of the hidden list of the run.
struct HiddenListItem
{
    int listIndex;  // position in the list of chosen declarations
    double records; // staged rows
    QString item;   // records, line and parts of the declaration
};
// The hidden list of the chosen declarations: fewest records first, then by line. A declaration
// left out for an amount too wide for its field (AZIENDAESCLUSA) is not in it.
std::vector<HiddenListItem> hiddenList(const QStringList &declarations);

void SCRIVI_RECORD_A(const FileWriterContext &context);
void SCRIVI_RECORD_Z();

// A telematic file's name: the stem, a dot and three digits, in any case.
bool isTelematicName(const QString &name);

// The first line of a writer's closing message: the kind of file written, for sending or for
// export.
QString closingHeading();

// The name of file number n in the target folder.
QString telematicFilePath(int number);

// Reserves the first free number from 001 to 999 that no file bears and no live run holds, by a
// lock on a hidden file beside its name: nothing bears the name itself until the file is whole.
// SWNUMERAZIONEESAURITA is 1 when none is free (and the user has been told).
void NFILELIBERO(const FileWriterContext &context);

// Writes the staged rows of SUPPMAGNETICO into numbered files of the target folder, each under its
// hidden reservation until the last of them is complete, when they all take their own names, none
// replacing a file; prints the summary and empties the staging table. What a run that died left
// is removed first: its reservations, and the files it named before it could name them all. False
// when a file could not be written, or the folder's journal or something planted under its hidden
// names stood in the way: the user has been told, no file of the run is left and the staged rows
// are kept.
bool CREAFILEMOD770(const FileWriterContext &context);

// Removes the files that a run which died before all of its files bore their names left under
// telematic names in the target folder, and the reservations of dead runs, telling the user which
// files went. txsend does it as it starts; every run does it before it reserves its numbers and
// again before its files take their names. Anything other than a plain file under the hidden names
// of the journal and the reservations is named to the user and nothing is done; a journal that
// cannot be read or removed is named.
void removeUnfinishedRun(const QString &caption);

// The points of a run in the target folder where tests stop or kill it.
enum class FolderStep {
    RemovingDeadReservation, // the lock of a dead run's reservation is held, its file still there
    Named,                   // a file of the run has just taken its name
};
void setFolderStepHook(std::function<void(FolderStep, const QString &path)> hook);
// Tests stand in for the removal of the folder's journal, to meet a folder that lets files be
// written but not removed: `remove` gives false for a removal refused. Empty: the system's own.
void setJournalRemoval(std::function<bool(const QString &path)> remove);

// The web address quoted in the closing message and the summary's notes.
inline constexpr const char *TAX_AUTHORITY_SITE = "www.agenziaentrate.gov.it";
