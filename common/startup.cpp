#include "startup.h"

#include "constants.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/instance.h"
#include "platform/registry.h"
#include "shared_state.h"

#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sqlite3.h>

using namespace platform;

bool ESISTEFILE(const QString &path)
{
    // A folder can be opened for reading on Linux; it is still not a file.
    if (path.isEmpty() || QFileInfo(path).isDir())
        return false;
    QFile f(path);
    const bool ok = f.open(QIODevice::ReadOnly);
    f.close();
    return ok;
}

QString LEGGIVALOREREGISTRO(const RegistryKey *key, const QString &valueName)
{
    if (!key)
        return QString();
    int type = REG_NONE;
    QVariant data;
    if (key->query(valueName, type, data) != 0)
        return QString();
    switch (type) {
    case REG_SZ: {
        const QString text = data.toString();
        const qsizetype nul = text.indexOf(QChar(0));
        return nul < 0 ? text : text.left(nul);
    }
    case REG_DWORD:
        return QString::number(qint32(data.toLongLong()));
    default:
        return QString();
    }
}

QString LEGGIREGISTRO(quintptr root, const QString &subkey, const QString &valueName)
{
    std::unique_ptr<RegistryKey> key;
    RegOpenKey(root, subkey, key);
    return LEGGIVALOREREGISTRO(key.get(), valueName);
}

bool LEGGIPERCORSI()
{
    if (!claimInstance())
        endProgram(0);
    const QString key = QStringLiteral("SOFTWARE\\VELDORANT\\MIRVALO");
    VALOREARCHIVI = LEGGIREGISTRO(HKEY_CURRENT_USER, key, QStringLiteral("PERCORSOARCHIVI"));
    VALOREPROGRAMMI = LEGGIREGISTRO(HKEY_CURRENT_USER, key, QStringLiteral("PERCORSOPROGRAMMI"));
    return true;
}

namespace {

// Every table the programs open: a year database without one of them would fail in the middle of
// some program's work.
constexpr const char *yearTables[] = {
    "FRONTESPIZIO", "ANAGSOSTITUTI", "ANAFORNMAGNETICO", "PERCETTORI",    "PERCPARCELLE",
    "QUADROLDIP1",  "QUADROLDIP2",   "QUADROLDIP3",      "QUADROLDIP4",   "QUADROLAUT",
    "QUADROST",     "QUADROSX",      "SUPPMAGNETICO",    "TABAPPOSTAMPA", "RELEASE",
    "TABMIN_SA",    "TABMIN_SB",     "TABMIN_SC",        "TABMIN_SD",     "TABMIN_SE",
    "TABMIN_SF",    "TABMIN_SG",     "TABMIN_PROV",      "TABCOMUNI",     "TABhelpDIP",
};

// Why a file cannot become the year database: damaged, not a database, or lacking a table. Empty
// when it can.
QString yearDatabaseProblem(const QString &path)
{
    sqlite3 *conn = nullptr;
    QString problem;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &conn, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK) {
        problem = QStringLiteral("il file non si apre");
    } else {
        sqlite3_stmt *check = nullptr;
        if (sqlite3_prepare_v2(conn, "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK ||
            sqlite3_step(check) != SQLITE_ROW ||
            qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)), "ok") != 0)
            problem = QStringLiteral("archivio danneggiato o di formato non riconosciuto");
        sqlite3_finalize(check);
        sqlite3_stmt *table = nullptr;
        if (problem.isEmpty() &&
            sqlite3_prepare_v2(conn,
                               "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", -1,
                               &table, nullptr) == SQLITE_OK) {
            for (const char *name : yearTables) {
                sqlite3_bind_text(table, 1, name, -1, SQLITE_STATIC);
                if (sqlite3_step(table) != SQLITE_ROW) {
                    problem = QStringLiteral("manca la tabella ") + QLatin1String(name);
                    break;
                }
                sqlite3_reset(table);
            }
        } else if (problem.isEmpty()) {
            problem = QStringLiteral("archivio danneggiato o di formato non riconosciuto");
        }
        sqlite3_finalize(table);
    }
    sqlite3_close_v2(conn);
    return problem;
}

} // namespace

bool createYearDatabase(const QString &templatePath, const QString &databasePath,
                        QString *badTemplate)
{
    const QString temp = platform::temporaryBeside(databasePath);
    QFile::remove(temp);
    if (!QFile::copy(templatePath, temp)) {
        QFile::remove(temp);
        return false;
    }
    // The copy keeps the template's read-only bit when it has one; the year database is written.
    QFile::setPermissions(temp, QFile::permissions(temp) | QFileDevice::WriteOwner |
                                    QFileDevice::ReadOwner);
    // The copy is checked rather than the template itself: what is checked is what will be used.
    const QString problem = yearDatabaseProblem(temp);
    if (!problem.isEmpty()) {
        QFile::remove(temp);
        if (badTemplate)
            *badTemplate = problem;
        return false;
    }
    if (!QFile::rename(temp, databasePath)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

void readFoldersOrEnd()
{
    // A write past the file-size limit is then an ordinary failed write, which every writer
    // reports with its message, instead of a signal that ends the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);

    DIRARCHIVI.clear();
    DIRPROGRAMMI.clear();
    FILESFONDO.clear();
    VALOREARCHIVI.clear();
    VALOREPROGRAMMI.clear();

    LEGGIPERCORSI();

    if (VALOREARCHIVI.isEmpty()) {
        MsgBox(QStringLiteral("Non trovata procedura ") + QStringLiteral("Mirvalo") + CR + CR +
                   QStringLiteral("Contattare Veldorant Servizi"),
               vbCritical + vbOKOnly,
               QStringLiteral("Controllo procedura ") + tx::MODELLO +
                   QStringLiteral(" Semplificato"));
        endProgram(0);
    }
    DIRARCHIVI = VALOREARCHIVI;
    DIRPROGRAMMI = VALOREPROGRAMMI;
    FILESFONDO = tx::joinPath(DIRARCHIVI, QStringLiteral("SFONDOE.JPG"));
}

namespace {

[[noreturn]] void endForMissingFile(const QString &path, const QString &title)
{
    MsgBox(QStringLiteral("Attenzione !!!!") + CR + QStringLiteral("Non esiste file ") + path + CR +
               QStringLiteral("Contattare la Veldorant servizi"),
           vbCritical + vbOKOnly, title);
    endProgram(0);
}

// True for a file that exists and that the program may not read.
bool unreadableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir() && !ESISTEFILE(path);
}

[[noreturn]] void endForUnreadableFile(const QString &path, const QString &title)
{
    MsgBox(QStringLiteral("Attenzione !!!!") + CR + QStringLiteral("Il file ") + path +
               QStringLiteral(" esiste ma non e' possibile leggerlo") + CR +
               QStringLiteral("Controllare i permessi di accesso al file") + CR +
               QStringLiteral("Contattare la Veldorant servizi"),
           vbCritical + vbOKOnly, title);
    endProgram(0);
}

} // namespace

void requireFile(const QString &path, const QString &title)
{
    if (unreadableFile(path))
        endForUnreadableFile(path, title);
    if (!ESISTEFILE(path))
        endForMissingFile(path, title);
}

void CONTROLLOPROCEDURA(const std::function<void()> &afterFolders)
{
    readFoldersOrEnd();
    if (afterFolders)
        afterFolders();

    const QString templatePath = tx::joinPath(DIRARCHIVI, QStringLiteral("SQXQXXXX.MDB"));
    requireFile(templatePath, tx::TITOLOBASE);

    const QString yearDatabase =
        tx::joinPath(DIRARCHIVI, QStringLiteral("Z770") + tx::ANNO + QStringLiteral(".MDB"));
    // A year database that is there but cannot be read is not a missing one: nothing is made in
    // its place, and the user learns what to look at.
    if (unreadableFile(yearDatabase))
        endForUnreadableFile(yearDatabase, tx::TITOLOBASE);
    QString badTemplate;
    if (!ESISTEFILE(yearDatabase) &&
        !createYearDatabase(templatePath, yearDatabase, &badTemplate)) {
        if (!badTemplate.isEmpty()) {
            MsgBox(QStringLiteral("Attenzione !!!!") + CR + QStringLiteral("Il file ") +
                       templatePath + QStringLiteral(" non e' un archivio valido") + CR +
                       QLatin1Char('(') + badTemplate + QLatin1Char(')') + CR +
                       QStringLiteral("Contattare la Veldorant servizi"),
                   vbCritical + vbOKOnly, tx::TITOLOBASE);
            endProgram(0);
        }
        MsgBox(QStringLiteral("Attenzione !!!!") + CR +
                   QStringLiteral("Non e' possibile creare il file ") + yearDatabase + CR +
                   QStringLiteral("Controllare la cartella degli archivi e lo "
                                  "spazio disponibile") +
                   CR + QStringLiteral("Contattare la Veldorant servizi"),
               vbCritical + vbOKOnly, tx::TITOLOBASE);
        endProgram(0);
    }
    FILEDATABASE = yearDatabase;
    DIRMODULI = tx::joinPath(DIRPROGRAMMI, QStringLiteral("MODULI770"));
}
