#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// The error numbers of the Jet engine that the programs test for, so that their handling reads
// the same as the engine's documentation.
enum JetError : int {
    ErrInvalidUseOfNull = 94,
    ErrObjectNotSet = 91,
    ErrUpdateWithoutEdit = 3020,
    ErrNoCurrentRecord = 3021,
    ErrDuplicateKey = 3022,
    ErrFileNotFound = 3024,
    ErrReadOnly = 3027,
    ErrFileInUse = 3045,
    ErrNullInKey = 3058,
    ErrTableNotFound = 3078,
    ErrSyntax = 3075,
    ErrRecordDeleted = 3167,
    ErrNotSupported = 3251,
    ErrLocked = 3260,
    ErrItemNotFound = 3265,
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

} // namespace db
