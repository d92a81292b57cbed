#pragma once

// The statements that the loaders prepare once and keep from one declaration to the next while
// the same database stays open, with what they learnt of its tables.

#include "db/prepared.h"
#include "load.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace reload {

struct LoadStatements
{
    // The connection they were prepared on.
    sqlite3 *connection = nullptr;

    // The insert of a row of an employee certification, with what each of its parameters holds
    // from the row before: a field the certification left empty has the same value every time,
    // and stays bound from one row to the next.
    struct EmployeeRowInsert
    {
        db::Prepared insert;
        std::vector<char> emptyBound;
    };
    // The employee certifications: the insert of each row (1 to 4) for each set of fields it
    // is given, the payee's insert and look-up, and which fields of each row are numeric.
    std::array<std::unordered_map<QByteArray, std::unique_ptr<EmployeeRowInsert>>, 5> employeeRows;
    db::Prepared employeePayee, employeePayeeLookup;
    QHash<QString, QSet<QString>> realColumns;
    std::array<std::vector<signed char>, 5> numeric;

    // The self-employment certifications: the payee's look-up and insert, and the insert of a
    // certification.
    db::Prepared selfEmploymentPayeeLookup, selfEmploymentPayee, selfEmploymentCertification;
    // The inserts of a line of section ST and of a row of section SX.
    db::Prepared stLine, sxRow;

    // The insert of a new cover page, once the table was found to take it (checked tells that
    // the table was looked at).
    db::Prepared cover;
    bool coverChecked = false;
};

// The statements of the context, made anew when it has none or has them of another connection.
LoadStatements &loadStatements(db::Database &database, LoadContext &context);

} // namespace reload
