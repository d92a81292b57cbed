#pragma once

// What a load over a declaration the archive holds replaces. Its question tells the clerk that
// the lines of section ST, the employee certifications and the self-employment certifications not
// ticked to be appended "verranno cancellati": they go, all of them, before the file's are read,
// whether or not the file carries that part. A key-exact deletion, owner by owner as the loaders
// meet them, would keep an agent's rows filed under another of its company codes (a code an
// earlier reload gave it, a fiscal code corrected since the file was written, an agent standing
// under the declarant's own fiscal code, which the file carries as the declarant's) beside those
// the file brings again, and the next file would carry each twice.
//
// The rows replaced are those under the declarant's fiscal code of the declaration's own company
// code and of every company code it presents as an agent, whatever CFS they carry, but never
// another declaration's: not the rows of a company code that is another cover page of the same
// fiscal code, not those of an agent (company code and CFS) another cover page presents, and
// under a company code another cover page of the fiscal code presents too only those of the
// agents this declaration presents.

#include <QString>

namespace db {
class Database;
}

namespace reload {

// The parts of the return a load replaces: those not ticked to be appended.
struct ReplacedParts
{
    bool sectionSt = false;
    bool employee = false;
    bool selfEmployment = false;
};

// Deletes the rows of the parts the declaration (codazi, cfd) holds, as told above. Runs inside
// the caller's transaction.
void deleteReplacedRows(db::Database &database, const QString &codazi, const QString &cfd,
                        const ReplacedParts &parts);

} // namespace reload
