/*
 * Hands addresses to the desktop through QDesktopServices, refusing invalid ones and those without
 * a scheme; the mode is ignored.
 */
#include "desktop_url_launcher.h"

#include <QDesktopServices>

namespace tillora {

bool DesktopUrlLauncher::canLaunch(const QUrl &url) const { return url.isValid() && !url.scheme().isEmpty(); }

QCoro::Task<bool> DesktopUrlLauncher::launch(const QUrl &url, Mode)
{
    if (!canLaunch(url))
        co_return false;
    co_return QDesktopServices::openUrl(url);
}

} // namespace tillora
