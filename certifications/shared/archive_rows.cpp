/*
 * Brings the payee keys to fixed widths, three characters for the company code and sixteen for the
 * fiscal code, before looking for their rows; raising the refusal is left to the archive helpers,
 * which get the subject of the message.
 */
#include "archive_rows.h"

#include "db/database.h"
#include "selection_lines.h"

namespace certif {

using archive::requireRow;

void requireEmployeePayee(db::Database &database, const QString &codazi, const QString &cfp)
{
    requireRow(database, QStringLiteral("SELECT 1 FROM PERCETTORI WHERE CODAZI = ? AND CFP = ?"),
               {code3(codazi), fiscal16(cfp)}, QStringLiteral("Il percettore"));
}

void requireSelfEmployedPayee(db::Database &database, const QString &cfp)
{
    requireRow(database, QStringLiteral("SELECT 1 FROM PERCPARCELLE WHERE CFP = ?"),
               {fiscal16(cfp)}, QStringLiteral("Il percettore"));
}

void certificationGone()
{
    archive::rowGone(QStringLiteral("La certificazione"));
}

} // namespace certif
