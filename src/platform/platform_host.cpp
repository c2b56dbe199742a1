/*
 * Finds the user's app data folder, creates it with any missing parents and limits its permissions
 * to the owner.
 */
#include "platform_host.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace tillora {

bool ensurePrivateDir(const QString &path)
{
    // mkpath also succeeds for an existing folder, so its permissions are set again on each call.
    if (path.isEmpty() || !QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString defaultDataDir()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ensurePrivateDir(dir);
    return dir;
}

} // namespace tillora
