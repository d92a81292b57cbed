/*
 * Opens and closes the year database held in the shared DATABASE, and tells the user when it
 * cannot be worked on. At a program's load openDatabaseOrEnd calls APRIDATABASE and ends the
 * program on a database error; CHIUDIDATABASE closes the shared recordsets and then the
 * connection. CONTROLLAFRONTESPIZIO and the two take functions need DATABASE opened first, the
 * latter because they claim their table by its path.
 */
#include "database_access.h"

#include "constants.h"
#include "db/staging_owner.h"
#include "loaded_copies.h"
#include "platform/dialogs.h"
#include "platform/instance.h"
#include "shared_state.h"

using namespace platform;

void APRIDATABASE()
{
    // With ANNO 2007 the file is Z7702007.MDB in DIRARCHIVI.
    DATABASE = db::Database::open(
        tx::joinPath(DIRARCHIVI, QStringLiteral("Z770") + tx::ANNO + QStringLiteral(".MDB")));
    // A year database of an earlier release gains what this one records, whichever program of
    // the suite opens it first.
    loadedcopy::bringUpToDate(DATABASE);
}

void CHIUDIRECORDSET()
{
    for (db::Recordset *rs : sharedRecordsets()) {
        try {
            rs->close();
        } catch (const db::DbError &e) {
            // A recordset never set, or no longer valid, is passed over and the loop goes on; any
            // other error ends it without a message.
            if (e.number() != db::ErrObjectNotSet && e.number() != db::ErrObjectInvalid)
                return;
        }
    }
}

void CHIUDIDATABASE()
{
    CHIUDIRECORDSET();
    try {
        DATABASE.close();
    } catch (const db::DbError &) {
        // Never opened, or closed already: the close-down says nothing either way.
    }
}

void CONTROLLAFRONTESPIZIO(const QString &caption)
{
    // The answer is left in this shared flag: 0 when the table has at least one row, 1 when it is
    // empty. It is reset first so that a 1 from an earlier call does not remain.
    SWFRONTESPIZIO = 0;
    RSSQL1 = DATABASE.openQuery(QStringLiteral("SELECT * FROM frontespizio"));
    if (RSSQL1.recordCount() == 0) {
        SWFRONTESPIZIO = 1;
        MsgBox(QStringLiteral("Inserire prima il frontespizio per accedere al programma") + CR +
                   CR + caption,
               vbInformation + vbOKOnly,
               QStringLiteral("Controlli ") + tx::MODELLO + QStringLiteral(" semplificato"));
    }
    RSSQL1.close();
}

void openDatabaseOrEnd(const QString &caption)
{
    try {
        // An error while the database is brought up to date lands in the same handler as a failed
        // open, and its description goes into the message.
        APRIDATABASE();
    } catch (const db::DbError &e) {
        MsgBox(QStringLiteral("Attenzione !!!!") + CR +
                   QStringLiteral("Non e' possibile aprire l'archivio ") +
                   tx::joinPath(DIRARCHIVI,
                                QStringLiteral("Z770") + tx::ANNO + QStringLiteral(".MDB")) +
                   CR + e.description() + CR + QStringLiteral("Contattare la Veldorant servizi"),
               vbCritical + vbOKOnly, caption);
        endProgram(0);
    }
}

namespace {

// Takes a work table for `owner`, or says which table is in use, by which runs, and what cannot
// be done now.
bool takeWorkTableOrSay(db::WorkTableOwner &owner, const QString &table, const QString &runs,
                        const QString &caption, const QString &refused)
{
    // Nothing is shown when the table is obtained; the message appears only on a refusal.
    if (owner.take(DATABASE.path()))
        return true;
    MsgBox(QStringLiteral("Attenzione !!!!") + CR + table + CR +
               QStringLiteral("Risulta in uso da altro utente o da altro programma") + CR + runs +
               CR + refused + CR +
               QStringLiteral("Ripetere l'operazione al termine dell'elaborazione in corso"),
           vbCritical + vbOKOnly, caption);
    return false;
}

} // namespace

// File generation is named here and in takePrintListOrSay because that run uses both work tables.
bool takeStagingOrSay(db::StagingOwner &owner, const QString &caption, const QString &refused)
{
    return takeWorkTableOrSay(owner, QStringLiteral("L'archivio di appoggio dei file telematici"),
                              QStringLiteral("(generazione file per invio telematico o "
                                             "importazione file dichiarazioni in corso)"),
                              caption, refused);
}

bool takePrintListOrSay(db::PrintListOwner &owner, const QString &caption, const QString &refused)
{
    return takeWorkTableOrSay(
        owner, QStringLiteral("L'archivio di appoggio delle certificazioni"),
        QStringLiteral("(generazione file per invio telematico o stampa certificazioni in corso)"),
        caption, refused);
}
