#pragma once

// The diskette drives A: and B: and the diskette writer. Linux has no drive letters: each drive is
// the folder a setting maps it to (the mount point of a removable medium); a drive with no folder
// is not offered. Every diskette of a run carries the same file name, record A, at most MAXRECORD
// staged rows and record Z, and the user is asked for each further diskette.

#include "file_writer.h"

#include <QString>
#include <QStringList>
#include <functional>

inline constexpr const char *DISKETTE_A_SETTING = "DISCHETTOA";
inline constexpr const char *DISKETTE_B_SETTING = "DISCHETTOB";

// The staged rows one diskette takes, records A and Z apart.
inline constexpr int DISKETTE_RECORDS = 755;

// The folder of drive "A:" or "B:" (any case), without its final "/"; empty when not mapped.
QString disketteFolder(const QString &drive);
// The diskette drives that have a folder, "A:" before "B:".
QStringList disketteDrives();
// "A:" or "B:" when the folder is the folder of that drive or lies inside it; empty otherwise.
QString disketteDrive(const QString &folder);

// True when the folder holds no file and no folder: a diskette that may be written.
bool isEmptyDiskette(const QString &folder);

// The diskettes that `records` staged rows fill: a part diskette counts as one, none gives 0.
int disketteCount(double records);

// 1 when the user gave up the request for a further diskette.
extern int SWANNULLATO;

struct FloppyWriterContext : FileWriterContext
{
    QString drive; // "A:" or "B:"
    // Brings the window's drive and folder lists back to the archive folder.
    std::function<void()> backToArchive;
};

// Asks for the next diskette in the drive until an empty one is there; sets SWANNULLATO when the
// user cancels.
void RICHIESTA_FLOPPY(const FloppyWriterContext &context);

// Writes the whole staging table onto diskettes in staging order, prints the summary, brings the
// target back to the archive folder and empties the staging table. False when the user cancelled
// (the diskettes finished so far keep their complete files).
bool CREAFILEMOD770FLOPPY(const FloppyWriterContext &context);
