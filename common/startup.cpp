#include "startup.h"

#include "constants.h"
#include "platform/dialogs.h"
#include "platform/instance.h"
#include "platform/registry.h"
#include "shared_state.h"

#include <QFile>
#include <QFileInfo>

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

bool createYearDatabase(const QString &templatePath, const QString &databasePath)
{
    const QFileInfo target(databasePath);
    const QString temp =
        target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".tmp");
    QFile::remove(temp);
    if (!QFile::copy(templatePath, temp)) {
        QFile::remove(temp);
        return false;
    }
    // The copy keeps the template's read-only bit when it has one; the year database is written.
    QFile::setPermissions(temp, QFile::permissions(temp) | QFileDevice::WriteOwner |
                                    QFileDevice::ReadOwner);
    if (!QFile::rename(temp, databasePath)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

void readFoldersOrEnd()
{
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

void endForMissingFile(const QString &path, const QString &title)
{
    MsgBox(QStringLiteral("Attenzione !!!!") + CR + QStringLiteral("Non esiste file ") + path + CR +
               QStringLiteral("Contattare la Veldorant servizi"),
           vbCritical + vbOKOnly, title);
    endProgram(0);
}

void CONTROLLOPROCEDURA(const std::function<void()> &afterFolders)
{
    readFoldersOrEnd();
    if (afterFolders)
        afterFolders();

    const QString templatePath = tx::joinPath(DIRARCHIVI, QStringLiteral("SQXQXXXX.MDB"));
    if (!ESISTEFILE(templatePath))
        endForMissingFile(templatePath, tx::TITOLOBASE);

    const QString yearDatabase =
        tx::joinPath(DIRARCHIVI, QStringLiteral("Z770") + tx::ANNO + QStringLiteral(".MDB"));
    if (!ESISTEFILE(yearDatabase) && !createYearDatabase(templatePath, yearDatabase)) {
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
