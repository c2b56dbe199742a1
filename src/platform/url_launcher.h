#pragma once

#include <QUrl>

#include <QCoroTask>

namespace tillora {

// Opens addresses outside the app: the external browser, messaging links, system settings.
// The runner hands in the platform's implementation; tests record what was asked.
class UrlLauncher {
public:
    enum class Mode { PlatformDefault, ExternalApplication };

    virtual ~UrlLauncher() = default;

    // Whether some application on this machine handles the address's scheme.
    virtual bool canLaunch(const QUrl &url) const = 0;
    // Answers false when nothing could open the address; never throws.
    virtual QCoro::Task<bool> launch(const QUrl &url, Mode mode = Mode::PlatformDefault) = 0;

    // The launcher start-up keeps from the runner (the desktop's handlers, through QDesktopServices), or null when
    // the platform has none: links then do not open. Not owned.
    static UrlLauncher *shared();
    static void setShared(UrlLauncher *launcher);
};

} // namespace tillora
