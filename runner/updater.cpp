/*
 * Answers an update check with a translated message through the callback taken at construction.
 */
#include "updater.h"

#include <QCoreApplication>

namespace tillora {

PackageManagedUpdater::PackageManagedUpdater(Tell tell) : m_tell(std::move(tell))
{
}

QString PackageManagedUpdater::message()
{
    return QCoreApplication::translate("tillora", "updates.packageManager");
}

void PackageManagedUpdater::checkForUpdates()
{
    // Without a callback the check does nothing.
    if (m_tell)
        m_tell(QCoreApplication::translate("tillora", "updates.title"), message());
}

} // namespace tillora
