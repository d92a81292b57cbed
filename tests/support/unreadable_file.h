#pragma once

// Files a test makes unreadable by their permissions. Root reads every file whatever its
// permissions say: a child process that stands for the program gives up the two capabilities that
// let it, and from then on reads by the permissions, as any other user does.

#include <QFile>
#include <QString>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace txtest {

// False when the process could not give them up.
inline bool readByPermissions()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        data[cap / 32].effective &= ~(1u << (cap % 32));
    return ::syscall(SYS_capset, &header, data) == 0;
}

// Takes every permission from the file for as long as it lives.
class NoPermissions
{
public:
    explicit NoPermissions(const QString &path) : path(path), saved(QFile::permissions(path))
    {
        QFile::setPermissions(path, QFileDevice::Permissions());
    }
    ~NoPermissions() { QFile::setPermissions(path, saved); }
    NoPermissions(const NoPermissions &) = delete;
    NoPermissions &operator=(const NoPermissions &) = delete;

private:
    QString path;
    QFileDevice::Permissions saved;
};

} // namespace txtest
