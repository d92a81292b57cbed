#pragma once

#include <QString>
#include <stdexcept>

struct sqlite3;

namespace db {

// The error numbers of the Jet engine that the programs test for, so that their handling reads
// the same as the engine's documentation.
enum JetError : int {
    ErrOutOfMemory = 7,
    ErrInvalidUseOfNull = 94,
    ErrObjectNotSet = 91,
    ErrUpdateWithoutEdit = 3020,
    ErrNoCurrentRecord = 3021,
    ErrDuplicateKey = 3022,
    ErrFileNotFound = 3024,
    ErrDiskFull = 3026,
    ErrReadOnly = 3027,
    ErrDiskOrNetwork = 3043,
    ErrFileInUse = 3045,
    ErrCannotOpen = 3051,
    ErrNullInKey = 3058,
    ErrTableNotFound = 3078,
    ErrSyntax = 3075,
    ErrRecordDeleted = 3167,
    // An update over a row that another program changed since this one read it.
    ErrWriteConflict = 3197,
    // A read that met another program's write for longer than the engine waits.
    ErrBusy = 3211,
    ErrNotSupported = 3251,
    ErrLocked = 3260,
    ErrItemNotFound = 3265,
    ErrValidation = 3317,
    ErrUnrecognizedFormat = 3343,
    ErrObjectInvalid = 3420,
    ErrIndexNotFound = 3800,
    ErrEngine = 3146,
};

class DbError : public std::runtime_error
{
public:
    DbError(int number, const QString &description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description)
    {}
    int number() const { return number_; }
    const QString &description() const { return description_; }

private:
    int number_;
    QString description_;
};

// The engine's own description of an error number, as an Italian installation shows it.
QString describe(int number, const QString &detail = {});

[[noreturn]] void raise(int number, const QString &detail = {});

// Turns a result code of the engine on a connection into the numbered error the programs show:
// a busy database is "busy" for a read and "locked" for a write. For code that drives the engine
// itself beside the layer.
[[noreturn]] void raiseEngine(sqlite3 *conn, int rc, bool reading = false,
                              const QString &context = {});

} // namespace db
