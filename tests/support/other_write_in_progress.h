#pragma once

// Another program's write transaction in progress on a database while this program's step runs:
// it has taken the write lock and written, but not committed. It commits the first time the
// step's connection waits for the lock, so the step meets it at whichever of its statements asks
// for the lock first, with no timing: what the step read before that saw the database without the
// other program's write, what it reads after sees it committed. A step that never waits leaves it
// uncommitted, and it is rolled back at the end.

#include "db/database.h"

#include <QString>
#include <functional>
#include <sqlite3.h>

namespace txtest {

class OtherWriteInProgress
{
public:
    OtherWriteInProgress(db::Database &waiting, const QString &path,
                         const std::function<void(db::Database &)> &write)
        : waiting(waiting), other(db::Database::open(path))
    {
        other.execute(QStringLiteral("BEGIN IMMEDIATE"));
        write(other);
        sqlite3_busy_handler(waiting.handle(), &OtherWriteInProgress::onWait, this);
    }
    ~OtherWriteInProgress()
    {
        // The wait the database layer gives every connection.
        if (waiting.isOpen())
            sqlite3_busy_timeout(waiting.handle(), 5000);
        try {
            if (other.inTransaction())
                other.execute(QStringLiteral("ROLLBACK"));
            other.close();
        } catch (...) {
        }
    }
    OtherWriteInProgress(const OtherWriteInProgress &) = delete;
    OtherWriteInProgress &operator=(const OtherWriteInProgress &) = delete;

    // Whether the step waited for the lock, which committed the other program's write.
    bool committed() const { return waits > 0; }

private:
    static int onWait(void *context, int)
    {
        auto *self = static_cast<OtherWriteInProgress *>(context);
        if (self->waits++ == 0)
            self->other.execute(QStringLiteral("COMMIT"));
        return 1;
    }

    db::Database &waiting;
    db::Database other;
    int waits = 0;
};

} // namespace txtest
