#pragma once

#include "platform/url_launcher.h"

namespace tillora {

// Opens addresses with the desktop's handlers (browser, mail, messaging apps).
class DesktopUrlLauncher final : public UrlLauncher {
public:
    bool canLaunch(const QUrl &url) const override;
    QCoro::Task<bool> launch(const QUrl &url, Mode mode) override;
};

} // namespace tillora
