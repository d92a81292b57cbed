#pragma once

// What the section loaders share: the staged rows of one record type, the progress caption, and
// the reading of the file's amounts and codes, which refuse the declaration when they cannot be
// read.

#include "load.h"
#include "value_writers.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

namespace reload {

struct StagedSlot
{
    QString campo; // the record type followed by the slot, continued text joined
    QString cfp;
    QString seq;
    qint64 servizio = 0; // its running number in the staging, file order
};

// The staged rows of one declarant, by record type (the upper-case letter), each type in file
// order.
struct StagedRows
{
    QHash<QChar, QList<StagedSlot>> byType;
};

// Reads the declarant's staged rows in one walk: within `range` when it is not empty, else over
// the whole staging table.
StagedRows readStagedRows(db::Database &database, const QString &cfd, const StagedRange &range);
// The same rows, taken from the intake's copy while the table is unchanged since it was kept.
StagedRows readStagedRows(db::Database &database, const QString &cfd, const StagedRange &range,
                          const StagedCopy *intake);

// The staged rows of one record type of the declarant being loaded, in file order: those the load
// read, or read now for a loader run on its own.
QList<StagedSlot> stagedSlots(db::Database &database, LoadContext &context, QChar type);

// Two texts of the staging table compared as its collation compares them: ASCII letters without
// regard to case, then by length.
int compareNoCase(QByteArrayView a, QByteArrayView b);

// vb::Val, without its general parse for a text of digits alone: the keys and counters of the
// staged rows, read hundreds of thousands of times in a load.
double val(QStringView text);

// The caption of a loader's step: its title, the declaration, " -".
void progress(LoadContext &context, const QString &title);

// An amount of the file, read the Italian way and rounded to cents; anything but a number
// refuses the declaration (error 13, with the code and the value).
double fileAmount(const QString &code, const QString &value);

// A code the loader has no box for refuses the declaration (error 9), naming the record it came
// in ("record E", "record G del percipiente ..."), the code and the value: no value of the file
// is passed over while the load says it is done.
[[noreturn]] void refuseCode(const QString &record, const QString &code, const QString &value);

// Where a slot of records E and F came from, as the notice and the refusals name it: the record,
// the agent among whose rows it stands (the declarant for its own) and the module.
QString sectionRecord(const LoadContext &context, QChar type, const QString &agent,
                      qint64 servizio);

// Where a slot of records G and H came from: the record and the payee by the code the file
// writes or, where the file gives none, by its module; never by the intake's placeholder.
QString certificationRecord(const LoadContext &context, QChar type, const StagedSlot &slot);

// A code that names no box of the suite (a column a line does not have, a key of another quadro)
// is passed over: the declaration loads, and the notice at the end of the load names it, with the
// record it came in, the code and the value, so that nothing is dropped unseen.
void skipCode(LoadContext &context, const QString &record, const QString &code,
              const QString &value);

// Whether a writer puts a field's text into its slot as it stands, so that the value may begin
// with a "+" of its own; the others write numbers, amounts, dates and flags, which never do.
bool writesText(ValueWriter writer);

// A slot (code, then value) whose value begins with "+" in a field the writer gives no text
// refuses the declaration as a code without a box does: the writer repeats the code in every
// continuation, so such a slot after one of another code is neither a continuation nor a value
// it could have written, but damage.
void refuseStrayPlus(const QString &record, QStringView slot, ValueWriter writer);

// Whether a column of a code is a number written with its three digits, the form of every column
// but the lettered parts of a box.
bool digitColumn(QStringView column);

} // namespace reload
