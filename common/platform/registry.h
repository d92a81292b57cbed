#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

namespace platform {

// The registry of the Windows version, read only. On Linux a key "SOFTWARE\<company>\<product>"
// of the current user is the settings file of that company and product (QSettings, native
// format), which the installer writes; the programs never write it.
constexpr quintptr HKEY_CURRENT_USER = 0x80000001u;

enum RegistryType { REG_NONE = 0, REG_SZ = 1, REG_BINARY = 3, REG_DWORD = 4, REG_MULTI_SZ = 7 };

class RegistryKey
{
public:
    explicit RegistryKey(std::unique_ptr<QSettings> settings);
    ~RegistryKey();
    // 0 when the value exists; its type and data are then filled in.
    long query(const QString &valueName, int &type, QVariant &data) const;

private:
    std::unique_ptr<QSettings> settings;
};

// 0 and an open key, or a non-zero status when the key does not exist.
long RegOpenKey(quintptr root, const QString &subkey, std::unique_ptr<RegistryKey> &key);

// A setting of our own in the same file, for values the installer sets (folders, codes):
// its text, or the fallback when it is missing or not text.
QString ownSetting(const QString &name, const QString &fallback = {});
// The file that holds them, for a message that tells where to set one.
QString ownSettingsFile();

} // namespace platform
