#pragma once

// The intake of a telematic file: its framing checked whole, then its records staged in
// SUPPMAGNETICO, one row per record B and one per field slot of the other records, with the
// declarant, agent, payee and certification counter that the loaders walk on.

#include "db/database.h"
#include "staged_copy.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <stdexcept>

namespace reload {

inline constexpr int RECORD_BYTES = 1900;
inline constexpr int RECORD_CHARS = 1898;
inline constexpr int FIRST_SLOT = 90;
inline constexpr int SLOT_CHARS = 24;
inline constexpr int SLOTS = 75;

// A file whose framing is not that of a telematic file: nothing of it may be staged.
class FramingError : public std::runtime_error
{
public:
    FramingError(int record, const QString &reason, int diskette = 0)
        : std::runtime_error(reason.toStdString()), record(record), reason(reason),
          diskette(diskette)
    {}
    int record; // 1-based; 0 for a fault of the file as a whole
    QString reason;
    // The diskette of the load whose record it is (1-based), when the fault lies between two
    // diskettes; 0 when the file read is the one at fault.
    int diskette = 0;
};

// Checks a file: at least one whole record, and every record with CR LF at its end, a known type,
// A first and nowhere else, slot codes of their form and of a quadro the record type carries, no
// filled slot after a blank one, no value holding a character that no field may hold, a record Z,
// its counts of records B, E, F, G and H equal to those the file holds before it, and after it
// nothing but line ends (CR, LF and the end-of-file byte 1A that a copy through another system may
// add). Throws FramingError at the first fault, a file cut inside a record naming the record cut.
// Gives the length of the records, up to the end of record Z.
qsizetype checkFraming(const QByteArray &bytes);

// Checks that the files of one load, each checked already, hold a declaration: a record other
// than A and Z (a file made for export may hold section ST alone, without record B). Throws
// FramingError for the file as a whole otherwise.
void checkDeclarations(const QList<QByteArray> &files);

// The message of a refused file, under the window's caption; `earlier` counts the diskettes of
// the same file read before the refused one, which are not staged either (the error's own
// diskette, when it names one, tells it instead).
QString framingMessage(const QString &fileName, const FramingError &error, int earlier = 0);

// The closing line of a refusal: nothing of the file was staged.
QString nothingLoaded(int earlier = 0);

// The state of one load, which runs on from diskette to diskette.
struct IntakeState
{
    qint64 CONTASERVIZIO = 0;
    qint64 CONTASEQ = 0;
    qint64 NSTRANIERO = 1;
    int SWRECORDLETTI = 0;
    QString ULTIMOTIPO;
    // Cleared at the start of every staging and at every change of record type; the diskettes
    // of one file, staged together, run on through the records A and Z between them.
    QString declarant, agent, payee, RIGOCORRENTE;
    // The module (type, declarant, module number) of the last record G or H, so that a module
    // split over two records keeps its payee.
    QString lastModule;
    // Where the modules of the staged records begin, kept for as long as the rows are.
    ModuleMarks modules;
    // What the load staged so far, while the staging table holds exactly that: the list and the
    // loads read it from here rather than from the table.
    std::shared_ptr<const StagedCopy> staged;
};

// Begins a load: the counters from zero and the next placeholder number after the highest
// "*STRANIERO" payee of PERCPARCELLE.
IntakeState beginLoad(db::Database &database);

// Stages the records of a file already read and checked (RICARICA), appending to SUPPMAGNETICO
// in one transaction. The state keeps no copy of what it staged.
void stageRecords(db::Database &database, const QByteArray &bytes, IntakeState &state);

// Reads a file of a load and checks it whole; gives its records, without the line ends after
// record Z. Throws FramingError, or the error of the file.
QByteArray readChecked(const QString &path);

// Stages files read and checked, the diskettes of one load in the order read, in one transaction:
// all of them or, when it throws, nothing. Their records run on from one diskette to the next as
// in one file: a module or a text the writer cut between two diskettes is read whole. A diskette
// whose first record would continue a text of another declaration, module or payee is refused
// (FramingError naming the diskette and the record). With `emptyFirst` the staging table is
// emptied first. Run outside any transaction, it keeps in the state a copy of what the table then
// holds.
void stageFiles(db::Database &database, const QList<QByteArray> &files, IntakeState &state,
                bool emptyFirst);

// Reads a file, checks it whole, and stages it. With `emptyFirst` the staging table is emptied
// (in the same transaction) once the file has passed its checks. Throws FramingError, or the
// error of the file or of the database; nothing is changed then. Run outside any transaction, it
// keeps in the state a copy of what the table holds once the rows are in: the file's rows, and
// those of the files before it while the table held just them.
void RICARICA(db::Database &database, const QString &path, IntakeState &state, bool emptyFirst);

} // namespace reload
