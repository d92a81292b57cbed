/*
 * Answers registry-style reads from QSettings: settingsFor maps a key path to a settings object,
 * which RegOpenKey hands to a RegistryKey for query. The ownSetting functions bypass both,
 * building a fresh object per call without checking that its file exists.
 */
#include "platform/registry.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace platform {

RegistryKey::RegistryKey(std::unique_ptr<QSettings> s) : settings(std::move(s)) {}
// Defined here because unique_ptr needs the complete QSettings, which the header only
// forward-declares.
RegistryKey::~RegistryKey() = default;

long RegistryKey::query(const QString &valueName, int &type, QVariant &data) const
{
    // On a missing value, type and data keep what the caller had.
    if (!settings->contains(valueName))
        return 2; // ERROR_FILE_NOT_FOUND
    data = settings->value(valueName);
    switch (data.typeId()) {
    case QMetaType::QString:
        type = REG_SZ;
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
        type = REG_DWORD;
        break;
    case QMetaType::QStringList:
        type = REG_MULTI_SZ;
        break;
    default:
        type = REG_BINARY;
        break;
    }
    return 0;
}

static std::unique_ptr<QSettings> settingsFor(const QString &subkey)
{
    const QStringList parts = subkey.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (parts.size() != 3 || parts[0].compare(QLatin1String("SOFTWARE"), Qt::CaseInsensitive) != 0)
        return nullptr;
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, parts[1],
                                       parts[2]);
}

long RegOpenKey(quintptr root, const QString &subkey, std::unique_ptr<RegistryKey> &key)
{
    key.reset();
    if (root != HKEY_CURRENT_USER)
        return 6; // ERROR_INVALID_HANDLE
    auto settings = settingsFor(subkey);
    // QSettings constructs even without a file, so only this test reveals a missing key.
    if (!settings || !QFileInfo::exists(settings->fileName()))
        return 2;
    key = std::make_unique<RegistryKey>(std::move(settings));
    return 0;
}

// Our own settings sit in the file of the key the installer writes.
static std::unique_ptr<QSettings> ownSettings()
{
    // Three parts under SOFTWARE, so settingsFor never returns null and callers dereference
    // unchecked.
    return settingsFor(QStringLiteral("SOFTWARE\\VELDORANT\\MIRVALO"));
}

QString ownSetting(const QString &name, const QString &fallback)
{
    const QVariant v = ownSettings()->value(name);
    // An unquoted comma in an INI-style file yields a QStringList, hence the fallback.
    return v.typeId() == QMetaType::QString ? v.toString() : fallback;
}

QString ownSettingsFile()
{
    return ownSettings()->fileName();
}

} // namespace platform
