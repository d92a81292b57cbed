#include "declaration_parts.h"

#include "declaration_rows.h"

#include <cstring>
#include <stdexcept>

namespace declparts {

namespace {

// The table that names the part's rows.
const char *head(Part part)
{
    switch (part) {
    case Part::Employee:
        return "QUADROLDIP1";
    case Part::SelfEmployment:
        return "QUADROLAUT";
    case Part::SectionSt:
        return "QUADROST";
    }
    throw std::invalid_argument("no such part");
}

} // namespace

QStringList tables(Part part)
{
    const char *first = head(part);
    QStringList names;
    for (const declrows::Table &t : declrows::TABLES) {
        if (names.isEmpty()) {
            if (std::strcmp(t.name, first) == 0)
                names << declrows::tableName(t);
            continue;
        }
        // The rows of a table without an item are named through the table before it.
        if (t.item || !t.hasCfs)
            break;
        names << declrows::tableName(t);
    }
    if (names.isEmpty())
        throw std::invalid_argument(first);
    return names;
}

} // namespace declparts
